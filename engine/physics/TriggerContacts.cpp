/*
 * Keeps the list of touching partners on both colliders of a pair and derives enter and exit calls
 * from it. Dispatch sends each report to Begin or End, EndAll closes whatever a leaving collider
 * still touches, and Deliver makes the calls. Component calls can re-enter this code, so the lists
 * are brought up to date before a call goes out, and the told flag decides which side is owed an
 * exit.
 */
#include "engine/physics/TriggerContacts.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace Velmor {

namespace {

bool CanReceive(const GameObject& object) {
    return !object.IsDestroying() && object.ActiveInHierarchy();
}

// Two solid fixtures never count as touching here, so a pair whose sensor was rebuilt as a solid
// is reported as ended.
bool NativeTouching(const b2Fixture& a, const b2Fixture& b) {
    if (!a.IsSensor() && !b.IsSensor())
        return false;
    // The contact list belongs to the body and may hold contacts of its other fixtures, so the
    // pair is searched for, in either order. A contact can exist while only the bounding boxes
    // overlap, hence IsTouching.
    for (const b2ContactEdge* edge = a.GetBody()->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if ((fa == &a && fb == &b) || (fa == &b && fb == &a))
            return contact->IsTouching();
    }
    return false;
}

TriggerTouch* FindTouch(std::vector<TriggerTouch>& touches, const Collider* other) {
    for (TriggerTouch& touch : touches) {
        if (touch.other == other)
            return &touch;
    }
    return nullptr;
}

}  // namespace

bool TriggerContacts::IsLive(const Collider& collider) {
    return collider._fixture && collider.IsActiveAndEnabled() &&
           !collider.GetGameObject().IsDestroying();
}

void TriggerContacts::AppendStale(const Collider& collider, std::vector<SensorContact>& out) {
    if (!collider._fixture)
        return;
    for (const TriggerTouch& touch : collider._touches) {
        const Collider& other = *touch.other;
        // A partner without a fixture is stale as well. If both colliders of a pair are examined,
        // the same end may be appended twice; the second finds no touch in End and does nothing.
        if (!other._fixture || !NativeTouching(*collider._fixture, *other._fixture)) {
            out.push_back({false, reinterpret_cast<std::uintptr_t>(&collider),
                           reinterpret_cast<std::uintptr_t>(touch.other)});
        }
    }
}

void TriggerContacts::Dispatch(const std::vector<SensorContact>& contacts) {
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const SensorContact contact = contacts[i];
        auto* a = reinterpret_cast<Collider*>(contact.a);
        auto* b = reinterpret_cast<Collider*>(contact.b);
        if (!a || !b)
            continue;
        if (contact.began) {
            Begin(*a, *b);
        } else {
            End(*a, *b);
        }
    }
}

void TriggerContacts::Begin(Collider& a, Collider& b) {
    if (!IsLive(a) || !IsLive(b))
        return;
    // A repeated begin for a known pair is dropped, so neither side gets a second enter.
    if (FindTouch(a._touches, &b))
        return;
    // Both sides are recorded before either is told, so a call that ends the pair finds it
    // complete.
    a._touches.push_back({&b, false});
    b._touches.push_back({&a, false});
    for (Collider* side : {&a, &b}) {
        Collider& other = side == &a ? b : a;
        // A call on the first side may have ended the pair already.
        TriggerTouch* touch = FindTouch(side->_touches, &other);
        if (!touch)
            return;
        // Set before the call: if a's enter call ends the pair, a is already told and gets its
        // exit, while b, not yet told, gets neither call.
        touch->told = true;
        Deliver(*side, other, true);
    }
}

void TriggerContacts::End(Collider& a, Collider& b) {
    TriggerTouch* ta = FindTouch(a._touches, &b);
    TriggerTouch* tb = FindTouch(b._touches, &a);
    if (!ta || !tb)
        return;
    // The flags are copied first because erasing invalidates both pointers. The pair is gone
    // before the exits go out, so a nested End for it returns early.
    const bool aTold = ta->told;
    const bool bTold = tb->told;
    std::erase_if(a._touches, [&](const TriggerTouch& t) { return t.other == &b; });
    std::erase_if(b._touches, [&](const TriggerTouch& t) { return t.other == &a; });
    if (aTold)
        Deliver(a, b, false);
    if (bTold)
        Deliver(b, a, false);
}

// Works in two passes: it takes the pair off both sides for all partners while noting the owed
// exits, then makes the calls. Calls made during the first pass could change the lists being
// walked.
void TriggerContacts::EndAll(Collider& leaving, bool deliver) {
    std::vector<TriggerTouch> touches;
    // Swapping leaves the collider with an empty list at once, so a call made later cannot end
    // these contacts again.
    touches.swap(leaving._touches);
    struct Call {
        Collider* receiver;
        Collider* other;
    };
    std::vector<Call> calls;
    for (const TriggerTouch& touch : touches) {
        Collider& other = *touch.other;
        if (TriggerTouch* back = FindTouch(other._touches, &leaving)) {
            if (back->told)
                calls.push_back({&other, &leaving});
            std::erase_if(other._touches,
                          [&](const TriggerTouch& t) { return t.other == &leaving; });
        }
        if (touch.told)
            calls.push_back({&leaving, &other});
    }
    if (!deliver)
        return;
    for (const Call& call : calls)
        Deliver(*call.receiver, *call.other, false);
}

void TriggerContacts::Deliver(Collider& receiver, Collider& other, bool enter) {
    GameObject& object = receiver.GetGameObject();
    if (!CanReceive(object))
        return;
    World& world = receiver.GetWorld();
    const std::vector<std::unique_ptr<Component>>& components = object.Components();
    // By index: a call may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        // Checked for each component just before its turn, since an earlier call may have disabled
        // it.
        if (!component->IsActiveAndEnabled())
            continue;
        // An earlier component's call may have started destroying the object; the remaining
        // components are then skipped.
        if (object.IsDestroying())
            return;
        if (enter) {
            world.Guarded("OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
        } else {
            world.Guarded("OnTriggerExit", [&] { component->OnTriggerExit(other); });
        }
    }
}

}  // namespace Velmor
