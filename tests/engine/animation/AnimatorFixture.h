#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStateBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {

// Writes one authored field the way a scene loader does: by its registered
// name and type.
template <class V>
void Author(Component& component, std::string_view field, V value) {
    ASSERT_NE(component.Type(), nullptr) << "component type is not registered";
    const FieldInfo* info = component.Type()->FindField(field);
    ASSERT_NE(info, nullptr) << "no authored field '" << field << "' on " << component.Type()->name;
    ASSERT_EQ(info->type, &FieldTypeOf<V>()) << "field '" << field << "' has another type";
    *static_cast<V*>(info->access(component)) = std::move(value);
}

// Records what the animator calls, as "enter Walk", "update Walk", "exit Walk".
class StateCallRecorder final : public AnimatorStateBehaviour {
public:
    static void Describe(TypeBuilder<StateCallRecorder>& builder) {
        AnimatorStateBehaviour::Describe(builder);
    }
    void OnStateEnter(Animator& a) override { Calls().push_back("enter " + a.CurrentState()); }
    void OnStateUpdate(Animator& a) override { Calls().push_back("update " + a.CurrentState()); }
    void OnStateExit(Animator& a) override { Calls().push_back("exit " + a.CurrentState()); }
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
};

// The shape of the game's bool-clearing behaviour: clears a bool on entering its state.
class ClearBoolOnEnter final : public AnimatorStateBehaviour {
public:
    static void Describe(TypeBuilder<ClearBoolOnEnter>& builder) {
        AnimatorStateBehaviour::Describe(builder);
        builder.Field("boolName", &ClearBoolOnEnter::_boolName);
    }
    void OnStateEnter(Animator& a) override { a.SetBool(_boolName, false); }

private:
    std::string _boolName;
};

class AnimatorTest : public CoreTest {
protected:
    AnimatorTest() { StateCallRecorder::Calls().clear(); }

    // An object with an Animator authored from `d`, built as a loader builds one.
    Animator& MakeAnimator(const AnimatorDefinition& d, std::string name = "Guest") {
        scene().BeginBatch();
        GameObject& go = scene().CreateObject(std::move(name));
        auto& animator = go.AddComponent<Animator>();
        Author(animator, "bools", d.bools);
        Author(animator, "floats", d.floats);
        Author(animator, "triggers", d.triggers);
        Author(animator, "states", d.states);
        Author(animator, "entry", d.entry);
        Author(animator, "transitions", d.transitions);
        scene().EndBatch();
        return animator;
    }
    template <class B>
    B& AddBehaviour(Animator& animator, std::string state) {
        auto& b = animator.GetGameObject().AddComponent<B>();
        Author(b, "state", std::move(state));
        return b;
    }
    std::vector<std::string>& calls() { return StateCallRecorder::Calls(); }
};

}  // namespace Velmor::Testing
