#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"

namespace Quorvel {

// Declares a game state in the scene: its `id`, and as its systems the first
// IGameSystem component of its own object and of each object below it
// (depth first, pre-order, inactive objects included). With
// `useAdditionalStates`, the systems of the states listed in
// `additionalStatesInTheBegining` run before its own and those of
// `additionalStatesInTheEnd` after them (GameStateInstaller composes them).
class GameStateComponent : public Velmor::Component {
public:
    GameStateID ID() const { return _id; }
    bool UseAdditionalStates() const { return _useAdditionalStates; }
    const std::vector<GameStateID>& AdditionalStatesInTheBegining() const {
        return _additionalStatesInTheBegining;
    }
    const std::vector<GameStateID>& AdditionalStatesInTheEnd() const {
        return _additionalStatesInTheEnd;
    }

    // For scenes built in code; a loaded scene sets these from its file.
    void SetID(GameStateID id) { _id = id; }
    void SetUseAdditionalStates(bool use) { _useAdditionalStates = use; }
    void SetAdditionalStates(std::vector<GameStateID> inTheBegining,
                             std::vector<GameStateID> inTheEnd);

    // Collects the systems now and creates a new state (always a new one).
    std::shared_ptr<GameState> CreateState();
    // The state created last, or a new one when none was.
    std::shared_ptr<GameState> GetState();

    // Appends the first IGameSystem component of `target` (one per object at
    // most), then walks its children in order, inactive ones included.
    static void GetSystemsRecursively(std::vector<IGameSystem*>& systems,
                                      const Velmor::GameObject& target);

    static void Describe(Velmor::TypeBuilder<GameStateComponent>& t);

private:
    GameStateID _id = GameStateID::Loading;
    bool _useAdditionalStates = false;
    std::vector<GameStateID> _additionalStatesInTheBegining;
    std::vector<GameStateID> _additionalStatesInTheEnd;
    std::shared_ptr<GameState> _state;
};

}  // namespace Quorvel
