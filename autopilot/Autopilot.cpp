#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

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
#include "framework/PlayerData.h"
#include "framework/StoreKeys.h"
#include "guests/GuestComponent.h"
#include "guests/KitchenRoomComponent.h"
#include "guests/RestroomComponent.h"
#include "guests/StoreroomComponent.h"
#include "player/PlayerComponent.h"
#include "player/PlayerMovementSystem.h"
#include "player/StackContainer.h"
#include "ui/TutorialSystem.h"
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

// The room a trash piece lies in: the LivingRoom among its parents.
LivingRoom* RoomOf(const Velmor::GameObject& object) {
    for (const Velmor::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* room = t->GetGameObject().GetComponent<LivingRoom>())
            return room;
    }
    return nullptr;
}

bool Locked(const LivingRoom& room) {
    const Velmor::GameObject* lock = room.Lock();
    return lock && lock->ActiveInHierarchy();
}

// A guest the avatar can pick up: standing in the queue or dropped, not in a
// room, not on the way out, not carried by anyone.
bool Collectable(const GuestComponent& guest) {
    return !guest.IsInactive() && !guest.IsCollected() && !guest.CollectedByHost();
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
    Velmor::Scene& scene = _world.GetScene();
    const Quorvel::GameSession& session = *Quorvel::GameSession::TryCurrent();
    const Quorvel::GameData* game = session.GameData().get();
    const Quorvel::PlayerData* record = session.PlayerData().get();
    const Velmor::Vector3 at = avatar.GetTransform().Position();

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

    // What the scene shows: the rooms and their trash, the carried guests,
    // the cleaner in hand, the dish, the money.
    std::map<LivingRoom*, std::vector<TrashComponent*>> trash;
    for (TrashComponent* piece : scene.FindAll<TrashComponent>()) {
        if (piece->IsInactive())
            continue;
        if (LivingRoom* room = RoomOf(piece->GetGameObject()))
            trash[room].push_back(piece);
    }
    std::vector<LivingRoom*> freeRooms;
    std::vector<LivingRoom*> forSale;
    for (LivingRoom* room : scene.FindAll<LivingRoom>()) {
        if (Locked(*room))
            forSale.push_back(room);
        else if (!room->GetRoomState() && !trash.contains(room))
            freeRooms.push_back(room);
    }
    int carried = 0;
    for (const auto& guest : game->Guests)
        carried += guest ? 1 : 0;
    const bool cleaning = game->IsCleaning;
    StackContainer* stack = avatar.StackContainer();
    const bool stackFull = stack && stack->IsMaximum();
    const PlayerWalletComponent* wallet = scene.Find<PlayerWalletComponent>();
    const int money = wallet ? wallet->GetCurrentMoney() : 0;

    auto nearest = [&](auto& items, auto position) {
        using Item = std::remove_reference_t<decltype(*items.begin())>;
        Item best{};
        float bestDistance = std::numeric_limits<float>::infinity();
        for (auto& item : items) {
            const float d = FlatDistance(at, position(item));
            if (d < bestDistance && !Dropped(&item->GetGameObject())) {
                best = item;
                bestDistance = d;
            }
        }
        return best;
    };
    auto roomMiddle = [](LivingRoom* room) { return TriggerMiddle(room->GetGameObject()); };

    auto vacuum = [&](LivingRoom& room) {
        // The nearest piece left; a piece walked onto but not taken is left
        // for a while, so the sweep tries the others and comes back.
        std::vector<TrashComponent*>& pieces = trash[&room];
        TrashComponent* piece =
            nearest(pieces, [](TrashComponent* p) { return p->GetTransform().Position(); });
        if (!piece)
            piece = pieces.front();
        return errand(Kind::Vacuum, &piece->GetGameObject(), piece->GetTransform().Position(),
                      kTouchReach, false, "vacuum " + room.ID());
    };
    auto storeroom = [&] {
        if (StoreroomComponent* s = scene.Find<StoreroomComponent>()) {
            return zone(Kind::Storeroom, s->GetGameObject(), true,
                        cleaning ? "put the cleaner back" : "fetch the cleaner");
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

    // The ingot pile, while it lies where it was authored.
    if (MoneyStackComponent* pile = scene.Find<MoneyStackComponent>()) {
        const Velmor::Transform& pileT = pile->GetTransform();
        for (const auto& ingot : pile->MoneyPacks()) {
            if (ingot && ingot->GetTransform().Parent() == &pileT && ingot->ActiveInHierarchy())
                return zone(Kind::Pile, pile->GetGameObject(), true, "take the ingots");
        }
    }

    // The tutorial pointer, while it shows something.
    if (TutorialSystem* tutorial = scene.Find<TutorialSystem>()) {
        Velmor::GameObject* target = tutorial->CurrentTarget();
        Velmor::GameObject* pointer = tutorial->Pointer();
        if (target && pointer &&
            pointer->GetTransform().Position() != TutorialSystem::kParkingPosition) {
            if (target->GetComponent<StoreroomComponent>())
                return storeroom();
            if (auto* guest = target->GetComponent<GuestComponent>())
                return collect(*guest);
            if (auto* room = target->GetComponent<LivingRoom>();
                room && cleaning && trash.contains(room)) {
                return vacuum(*room);
            }
            return zone(Kind::Pointer, *target, false, "follow the pointer to " + target->Name());
        }
    }

    if (cleaning) {
        std::vector<LivingRoom*> trashed;
        for (auto& [room, pieces] : trash)
            trashed.push_back(room);
        // Finish the room begun before another.
        if (_errand.kind == Kind::Vacuum && _errand.target) {
            if (LivingRoom* current = RoomOf(*_errand.target); current && trash.contains(current))
                return vacuum(*current);
        }
        if (LivingRoom* room = nearest(trashed, roomMiddle))
            return vacuum(*room);
        return storeroom();
    }

    // Something to buy: the cheapest room, kitchen or restroom the wallet
    // pays for now, else a worker whose remaining price it covers.
    std::optional<Errand> buy;
    int cheapest = std::numeric_limits<int>::max();
    for (LivingRoom* room : forSale) {
        if (room->Price() < cheapest && wallet && wallet->CanPurchase(room->Price()) &&
            !Dropped(&room->GetGameObject())) {
            cheapest = room->Price();
            buy = zone(Kind::Buy, room->GetGameObject(), true, "buy " + room->ID());
        }
    }
    if (KitchenRoomComponent* kitchen = scene.Find<KitchenRoomComponent>();
        kitchen && !record->KitchenUnlocked && kitchen->Price() < cheapest && wallet &&
        wallet->CanPurchase(kitchen->Price())) {
        cheapest = kitchen->Price();
        buy = zone(Kind::Buy, kitchen->GetGameObject(), true, "buy the kitchen");
    }
    if (RestroomComponent* restroom = scene.Find<RestroomComponent>();
        restroom && !record->RestroomUnlocked && restroom->Price() < cheapest && wallet &&
        wallet->CanPurchase(restroom->Price())) {
        cheapest = restroom->Price();
        buy = zone(Kind::Buy, restroom->GetGameObject(), true, "buy the restroom");
    }
    const double now = _world.GetTime().GameTime();
    if (_workersFoundAt < 0.0 || now - _workersFoundAt >= kWorkerLookupSeconds) {
        _workersFoundAt = now;
        _workers.clear();
        for (Velmor::Component* component : scene.AllComponents()) {
            if (dynamic_cast<IWorker*>(component))
                _workers.emplace_back(component);
        }
    }
    if (!buy && wallet && wallet->PurchasesOpen()) {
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
                buy =
                    zone(Kind::Hire, component->GetGameObject(), false, "hire " + worker->GetID());
                break;
            }
        }
    }

    GuestComponent* hungry = nullptr;
    for (GuestComponent* guest : scene.FindAll<GuestComponent>()) {
        if (guest->StayAtkitchen() && !guest->WasFeed() && !Dropped(&guest->GetGameObject()) &&
            (!hungry || FlatDistance(at, guest->GetTransform().Position()) <
                            FlatDistance(at, hungry->GetTransform().Position()))) {
            hungry = guest;
        }
    }
    if (avatar.CurrentFood() && hungry) {
        return errand(Kind::Feed, &hungry->GetGameObject(), hungry->GetTransform().Position(),
                      kTouchReach, true, "feed a guest");
    }

    std::vector<GuestComponent*> waiting;
    for (GuestComponent* guest : scene.FindAll<GuestComponent>()) {
        if (Collectable(*guest) && !Dropped(&guest->GetGameObject()))
            waiting.push_back(guest);
    }
    const int roomsToFill = static_cast<int>(freeRooms.size());
    const bool canCollect = game->CanCollect && !waiting.empty() && !stackFull;

    if (carried > 0) {
        if (canCollect && carried < roomsToFill) {
            GuestComponent* guest =
                nearest(waiting, [](GuestComponent* g) { return g->GetTransform().Position(); });
            if (guest)
                return collect(*guest);
        }
        if (LivingRoom* room = nearest(freeRooms, roomMiddle))
            return zone(Kind::Settle, room->GetGameObject(), true,
                        "settle a guest in " + room->ID());
        if (buy)
            return *buy;
        if (!trash.empty())
            return storeroom();
        return errand(Kind::Wait, nullptr, kHallMiddle, kZoneReach, false, "wait for a free room");
    }

    if (buy)
        return *buy;
    // A hungry guest waits only a few seconds: a ready dish goes first.
    if (KitchenRoomComponent* kitchen = scene.Find<KitchenRoomComponent>();
        hungry && kitchen && record->KitchenUnlocked && kitchen->CurrentFood() &&
        !avatar.CurrentFood()) {
        return zone(Kind::Dish, kitchen->GetGameObject(), true, "take a dish");
    }
    // Trash waits while there are free rooms and guests to fill them.
    if (!trash.empty() && (roomsToFill == 0 || trash.size() >= 2 || !canCollect))
        return storeroom();
    if (canCollect && roomsToFill > 0) {
        GuestComponent* guest =
            nearest(waiting, [](GuestComponent* g) { return g->GetTransform().Position(); });
        if (guest)
            return collect(*guest);
    }
    if (!trash.empty())
        return storeroom();
    return errand(Kind::Wait, nullptr, kHallMiddle, kZoneReach, false, "wait");
}

}  // namespace Bellhop
