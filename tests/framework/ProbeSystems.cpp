/*
 * Keeps the journal that the probes write to in the current session and registers each probe type,
 * every LifecycleProbe number separately because each is a type of its own.
 */
#include "tests/framework/ProbeSystems.h"

#include "engine/core/TypeRegistry.h"
#include "framework/GameSession.h"

namespace Quorvel::Testing {

namespace {
// RunValue picks its value by type, so this wrapper keeps the journal apart from any other list of
// strings.
struct ProbeJournal {
    std::vector<std::string> lines;
};
}  // namespace

std::vector<std::string>& Journal() {
    return GameSession::Current().RunValue<ProbeJournal>().lines;
}

QUORVEL_REGISTER_SYSTEM(AllPhasesProbe);
QUORVEL_REGISTER_SYSTEM(LifecycleProbe<1>);
QUORVEL_REGISTER_SYSTEM(LifecycleProbe<2>);
QUORVEL_REGISTER_SYSTEM(LifecycleProbe<3>);
QUORVEL_REGISTER_SYSTEM(LifecycleProbe<4>);
QUORVEL_REGISTER_SYSTEM(UpdateOnlyProbe);
QUORVEL_REGISTER_SYSTEM(FixedOnlyProbe);
QUORVEL_REGISTER_SYSTEM(IdleProbe);
QUORVEL_REGISTER_SYSTEM(LateBaseProbe);
QUORVEL_REGISTER_SYSTEM(LateDerivedProbe);
QUORVEL_REGISTER_SYSTEM(FlakyInitProbe);
QUORVEL_REGISTER_SYSTEM(RawProbe);
QUORVEL_REGISTER_SYSTEM(DescribedProbe);
VELMOR_REGISTER_COMPONENT(UnregisteredPhasesProbe);
VELMOR_REGISTER_COMPONENT(FirstProbeConfig);
VELMOR_REGISTER_COMPONENT(SecondProbeConfig);

}  // namespace Quorvel::Testing
