#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/HotelView.h"
#include "cleaning/TrashComponent.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/PlayerWalletComponent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameData.h"
#include "framework/GameSession.h"
#include "framework/StoreKeys.h"
#include "guests/GuestComponent.h"
#include "guests/KitchenRoomComponent.h"
#include "guests/RestroomComponent.h"
#include "guests/StoreroomComponent.h"
#include "player/PlayerComponent.h"
#include "player/PlayerMovementSystem.h"
#include "workers/IWorker.h"

namespace Bellhop {
namespace {

// Where the avatar waits with nothing to do, and steps back to before entering
// a trigger again: the open middle of the hall, clear of every trigger.
constexpr Velmor::Vector3 kHallMiddle{1.5f, 0.0f, 1.5f};
// Close enough to a room's or a zone's middle: well inside its trigger.
constexpr float kZoneReach = 0.5f;
// Close enough to a guest or a trash piece: touching it.
constexpr float kTouchReach = 0.25f;
// A queued guest is approached from this far east of it, clear of the guests
// behind it in the line.
constexpr float kQueueApproachSide = 1.2f;

float FlatDistance(const Velmor::Vector3& a, const Velmor::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The middle of the object's trigger, where walking in is sure to touch it.
Velmor::Vector3 TriggerMiddle(const Velmor::GameObject& object) {
    const Velmor::Transform& t = object.GetTransform();
    for (const Velmor::Collider* collider : object.GetComponents<Velmor::Collider>()) {
        if (collider->IsTrigger())
            return t.TransformPoint(collider->Center());
    }
    return t.Position();
}

}  // namespace

Autopilot::Autopilot(Velmor::World& world) : _world(world) {}

void Autopilot::Release() {
    _world.GetPlatform().GetJoystick().Release();
}

std::string Autopilot::Doing() const {
    return _errand.label.empty() ? "nothing" : _errand.label;
}

bool Autopilot::Dropped(const Velmor::GameObject* target) const {
    const double now = _world.GetTime().GameTime();
    return std::any_of(_dropped.begin(), _dropped.end(), [&](const DroppedTarget& d) {
        return d.until > now && d.target.Get() == target;
    });
}

void Autopilot::Steer(const Velmor::Vector3& at, const Velmor::Vector3& toward) {
    const float dx = toward.x - at.x;
    const float dz = toward.z - at.z;
    if (std::hypot(dx, dz) < 1e-4f) {
        Release();
        return;
    }
    // The avatar walks kHeadingOffsetDegrees clockwise of the stick's heading.
    const float stick =
        std::atan2(dx, dz) - PlayerMovementSystem::kHeadingOffsetDegrees * Velmor::kDegToRad;
    _world.GetPlatform().GetJoystick().Set(std::sin(stick), std::cos(stick));
}

void Autopilot::Tick() {
    // Before the hotel has started there is nothing to play (and no run state
    // to look at: asking for it would make one).
    const Quorvel::GameSession* session = Quorvel::GameSession::TryCurrent();
    Quorvel::GameData* game = session ? session->GameData().get() : nullptr;
    PlayerComponent* avatar = game && session->PlayerData() ? game->Player.Get() : nullptr;
    if (!avatar) {
        Release();
        return;
    }
    const double now = _world.GetTime().GameTime();
    if (now >= _nextDecision) {
        _nextDecision = now + kDecideSeconds;
        Decide(*avatar);
    }
    if (_errand.kind == Kind::None) {
        Release();
        return;
    }
    const Velmor::Vector3 at = avatar->GetTransform().Position();
    const auto* navigation = _world.GetModule<Velmor::NavigationModule>();
    const Velmor::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (now < _stepOutUntil) {
        _path.SetGoal(kHallMiddle);
        if (auto next = _path.Next(mesh, at, now, kZoneReach))
            Steer(at, *next);
        else
            Release();
        return;
    }
    _path.SetGoal(_errand.goal);
    std::optional<Velmor::Vector3> next = _path.Next(mesh, at, now, _errand.reach);
    if (_path.Sidesteps() > kMaxSidesteps) {
        _dropped.push_back({_errand.target, now + kDropSeconds});
        _errand = Errand{};
        _path.Reset();
        Release();
        return;
    }
    if (next) {
        _arrivedAt = -1.0;
        Steer(at, *next);
        return;
    }
    Release();
    if (_arrivedAt < 0.0)
        _arrivedAt = now;
    if (_errand.stepOut && now - _arrivedAt >= kStepOutAfterSeconds) {
        _stepOutUntil = now + kStepOutSeconds;
        _arrivedAt = -1.0;
    }
}

void Autopilot::Decide(PlayerComponent& avatar) {
    const double now = _world.GetTime().GameTime();
    std::erase_if(_dropped, [now](const DroppedTarget& d) { return d.until <= now || !d.target; });
    Errand chosen = Choose(avatar);
    const bool same = chosen.kind == _errand.kind && chosen.target == _errand.target;
    if (!same) {
        _path.Reset();
        _arrivedAt = -1.0;
        _stepOutUntil = -1.0;
    }
    _errand = std::move(chosen);
}

Autopilot::Errand Autopilot::Choose(PlayerComponent& avatar) {
    const HotelView view = HotelView::Read(_world, avatar);
    const Velmor::Vector3 at = avatar.GetTransform().Position();
    const double now = _world.GetTime().GameTime();

    auto errand = [](Kind kind, Velmor::GameObject* target, const Velmor::Vector3& goal,
                     float reach, bool stepOut, std::string label) {
        Errand e;
        e.kind = kind;
        e.target = Velmor::Ref<Velmor::GameObject>(target);
        e.goal = goal;
        e.reach = reach;
        e.stepOut = stepOut;
        e.label = std::move(label);
        return e;
    };
    auto zone = [&](Kind kind, Velmor::GameObject& target, bool stepOut, const std::string& what) {
        return errand(kind, &target, TriggerMiddle(target), kZoneReach, stepOut, what);
    };
    // The nearest item not dropped for now; the first of equals in the scene's order.
    auto nearest = [&](const auto& items, auto position) {
        using Item = std::remove_cvref_t<decltype(*items.begin())>;
        Item best{};
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const Item& item : items) {
            const float d = FlatDistance(at, position(item));
            if (d < bestDistance && !Dropped(&item->GetGameObject())) {
                best = item;
                bestDistance = d;
            }
        }
        return best;
    };
    auto positionOf = [](const auto* item) { return item->GetTransform().Position(); };
    auto roomMiddle = [](const LivingRoom* room) { return TriggerMiddle(room->GetGameObject()); };

    auto vacuum = [&](const HotelView::TrashedRoom& trashed) {
        // The nearest piece left; a piece walked onto but not taken is left
        // for a while, so the sweep tries the others and comes back.
        TrashComponent* piece = nearest(trashed.pieces, positionOf);
        if (!piece)
            piece = trashed.pieces.front();
        return errand(Kind::Vacuum, &piece->GetGameObject(), piece->GetTransform().Position(),
                      kTouchReach, false, "vacuum " + trashed.room->ID());
    };
    auto storeroom = [&] {
        if (view.storeroom) {
            return zone(Kind::Storeroom, view.storeroom->GetGameObject(), true,
                        view.cleaning ? "put the cleaner back" : "fetch the cleaner");
        }
        return errand(Kind::Wait, nullptr, kHallMiddle, kZoneReach, false, "look for the cleaner");
    };
    auto collect = [&](GuestComponent& guest) {
        Velmor::Vector3 goal = guest.GetTransform().Position();
        // From the east, clear of the guests behind it, until close by.
        if (FlatDistance(at, goal) > kQueueApproachSide + 0.3f && at.x < goal.x + 0.5f)
            goal.x += kQueueApproachSide;
        return errand(Kind::Collect, &guest.GetGameObject(), goal, kTouchReach, true,
                      "collect a guest");
    };

    if (view.pile)
        return zone(Kind::Pile, view.pile->GetGameObject(), true, "take the ingots");

    // The tutorial pointer, while it shows something.
    if (Velmor::GameObject* target = view.pointerTarget) {
        if (target->GetComponent<StoreroomComponent>())
            return storeroom();
        if (auto* guest = target->GetComponent<GuestComponent>())
            return collect(*guest);
        if (const auto* trashed = view.TrashIn(target->GetComponent<LivingRoom>());
            trashed && view.cleaning) {
            return vacuum(*trashed);
        }
        return zone(Kind::Pointer, *target, false, "follow the pointer to " + target->Name());
    }

    if (view.cleaning) {
        // Finish the room begun before another.
        if (_errand.kind == Kind::Vacuum && _errand.target) {
            for (const HotelView::TrashedRoom& trashed : view.trashed) {
                for (const TrashComponent* piece : trashed.pieces) {
                    if (&piece->GetGameObject() == _errand.target.Get())
                        return vacuum(trashed);
                }
            }
        }
        std::vector<LivingRoom*> rooms;
        for (const HotelView::TrashedRoom& trashed : view.trashed)
            rooms.push_back(trashed.room);
        if (const LivingRoom* room = nearest(rooms, roomMiddle))
            return vacuum(*view.TrashIn(room));
        return storeroom();
    }

    // Something to buy: the cheapest room, kitchen or restroom the wallet
    // pays for now, else a worker whose remaining price it covers.
    const PlayerWalletComponent* wallet = view.wallet;
    std::optional<Errand> buy;
    int cheapest = std::numeric_limits<int>::max();
    auto offer = [&](Velmor::GameObject& zoneObject, int price, const std::string& what) {
        if (price < cheapest && wallet && wallet->CanPurchase(price) && !Dropped(&zoneObject)) {
            cheapest = price;
            buy = zone(Kind::Buy, zoneObject, true, "buy " + what);
        }
    };
    for (LivingRoom* room : view.forSale)
        offer(room->GetGameObject(), room->Price(), room->ID());
    if (view.kitchen && !view.kitchenOwned)
        offer(view.kitchen->GetGameObject(), view.kitchen->Price(), "the kitchen");
    if (view.restroom && !view.restroomOwned)
        offer(view.restroom->GetGameObject(), view.restroom->Price(), "the restroom");
    if (!buy && wallet && wallet->PurchasesOpen())
        buy = Hire(view.money, now);

    GuestComponent* hungry = nearest(view.hungry, positionOf);
    if (view.holdsFood && hungry) {
        return errand(Kind::Feed, &hungry->GetGameObject(), hungry->GetTransform().Position(),
                      kTouchReach, true, "feed a guest");
    }

    // Guests set down at the storeroom first: nobody else takes them again,
    // and left standing in a row they wall off the hall.
    GuestComponent* waiting = nearest(view.setDown, positionOf);
    if (!waiting)
        waiting = nearest(view.waiting, positionOf);
    const int roomsToFill = static_cast<int>(view.freeRooms.size());
    const bool canCollect = view.canCollect && waiting && !view.stackFull;
    const bool trash = !view.trashed.empty();

    if (view.carried > 0) {
        if (canCollect && view.carried < roomsToFill)
            return collect(*waiting);
        if (LivingRoom* room = nearest(view.freeRooms, roomMiddle)) {
            _waitingForRoomSince = -1.0;
            return zone(Kind::Settle, room->GetGameObject(), true,
                        "settle a guest in " + room->ID());
        }
        if (buy)
            return *buy;
        // Taking the cleaner drops the guests carried, and dropped guests
        // stand in the hall's way: first give a worker the time to free a room.
        if (_waitingForRoomSince < 0.0)
            _waitingForRoomSince = now;
        if (trash && now - _waitingForRoomSince >= kRoomWaitSeconds)
            return storeroom();
        return errand(Kind::Wait, nullptr, kHallMiddle, kZoneReach, false, "wait for a free room");
    }
    _waitingForRoomSince = -1.0;

    if (buy)
        return *buy;
    // A hungry guest waits only a few seconds: a ready dish goes first.
    if (hungry && view.kitchen && view.kitchenOwned && view.kitchen->CurrentFood() &&
        !view.holdsFood) {
        return zone(Kind::Dish, view.kitchen->GetGameObject(), true, "take a dish");
    }
    if (canCollect && roomsToFill > 0 && waiting->HasBeenCollected())
        return collect(*waiting);
    // Trash waits while there are free rooms and guests to fill them.
    if (trash && (roomsToFill == 0 || view.trashed.size() >= 2 || !canCollect))
        return storeroom();
    if (canCollect && roomsToFill > 0)
        return collect(*waiting);
    if (trash)
        return storeroom();
    return errand(Kind::Wait, nullptr, kHallMiddle, kZoneReach, false, "wait");
}

std::optional<Autopilot::Errand> Autopilot::Hire(int money, double now) {
    if (_workersFoundAt < 0.0 || now - _workersFoundAt >= kWorkerLookupSeconds) {
        _workersFoundAt = now;
        _workers.clear();
        for (Velmor::Component* component : _world.GetScene().AllComponents()) {
            if (dynamic_cast<IWorker*>(component))
                _workers.emplace_back(component);
        }
    }
    for (const Velmor::Ref<Velmor::Component>& ref : _workers) {
        Velmor::Component* component = ref.Get();
        auto* worker = dynamic_cast<IWorker*>(component);
        if (!worker || !component->GetGameObject().ActiveInHierarchy() ||
            _world.Store().HasKey(worker->GetID())) {
            continue;
        }
        const int left = _world.Store().GetInt(worker->GetID() + Quorvel::kWorkerPriceSuffix,
                                               worker->GetPrice());
        // Once started, stay in the zone while money flows in; a payment
        // that has stopped (a share the wallet cannot cover) is left.
        const bool here =
            _errand.kind == Kind::Hire && _errand.target.Get() == &component->GetGameObject();
        // The stall clock runs only while standing in the zone.
        if (here && (left != _hireLeft || _arrivedAt < 0.0)) {
            _hireLeft = left;
            _hireProgressAt = now;
        }
        const bool paying = here && money > 0 && now - _hireProgressAt < kHireStallSeconds;
        if (here && !paying && money < left) {
            _dropped.push_back({_errand.target, now + kDropSeconds});
            continue;
        }
        if (money >= left || paying) {
            Errand e;
            e.kind = Kind::Hire;
            e.target = Velmor::Ref<Velmor::GameObject>(&component->GetGameObject());
            e.goal = TriggerMiddle(component->GetGameObject());
            e.reach = kZoneReach;
            e.label = "hire " + worker->GetID();
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace Bellhop
