#pragma once

#include <vector>

#include "core/importing/session/ImportEffect.hpp"
#include "core/importing/session/ImportEvent.hpp"
#include "core/importing/session/ImportSessionState.hpp"

// The import session's state machine: pure and total over every state and event. It reads
// no clock and makes no identifiers; generations, attempts and the grace decision arrive in
// the events. An event a state does not expect, or whose stamp does not match, leaves the
// state unchanged with no effects.
namespace dovede::ImportSessionReducer {

struct Result {
    ImportSessionState state;
    std::vector<ImportEffect> effects;

    friend bool operator==(const Result&, const Result&) = default;
};

Result reduce(const ImportSessionState& state, const ImportEvent& event);

// The run's steps, used by `reduce`: one event on a committing run; starting its next
// pending destination when none is in flight; ending it once every destination settled;
// cancelling the destinations still waiting their turn.
Result reduceRun(const ImportRun& run, const ImportEvent& event);
Result startNext(ImportRun run);
Result finishIfTerminal(ImportRun run);
void cancelPending(ImportRun& run);

}  // namespace dovede::ImportSessionReducer
