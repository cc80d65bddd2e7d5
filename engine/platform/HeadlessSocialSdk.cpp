/*
 * Simulates a social SDK with flags and counters, and passes changes of the shown state to the
 * stored callback.
 */
#include "engine/platform/HeadlessSocialSdk.h"

#include <utility>

namespace Velmor {

void HeadlessSocialSdk::Initialise(InitComplete onInitComplete, HideGame onHideGame) {
    ++_initialiseCalls;
    if (_initialised)
        return;
    _initialised = !_failInitialise;
    if (_initialised)
        _onHideGame = std::move(onHideGame);
    // Runs after a failure too, with the state already set, so the callback can ask IsInitialised
    // for the outcome.
    if (onInitComplete)
        onInitComplete();
}

void HeadlessSocialSdk::ReportAppActivation() {
    if (_initialised)
        ++_activations;
}

void HeadlessSocialSdk::SetGameShown(bool isGameShown) {
    if (isGameShown == _gameShown)
        return;
    _gameShown = isGameShown;
    // Copied: the callback may re-initialise and replace it.
    if (HideGame callback = _onHideGame)
        callback(isGameShown);
}

}  // namespace Velmor
