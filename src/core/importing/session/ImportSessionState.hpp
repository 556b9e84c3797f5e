/*
 * Models the import session as a variant of stages, each holding only the data that stage needs,
 * so data from one stage cannot linger in another. The reducer builds a new value for each
 * transition, and callers query it through `is` and `as`. Equality is defaulted throughout, so two
 * states are equal when they are in the same stage with equal data.
 */
#pragma once

#include <variant>

#include "core/importing/PendingWorkspaceImport.hpp"
#include "core/importing/plan/ValidatedImportPlan.hpp"
#include "core/importing/session/ImportAnalysisRequest.hpp"
#include "core/importing/session/ImportMappingState.hpp"
#include "core/importing/session/ImportPreparationFailure.hpp"
#include "core/importing/session/ImportRecoveryRequirement.hpp"
#include "core/importing/session/ImportRun.hpp"
#include "core/importing/session/ImportRunSummary.hpp"

namespace dovede {

// The stage of the one import session. Nothing of it is written to disk: after a restart
// the session starts at `selecting` and only the receipt file survives.
struct ImportSessionState {
    struct Selecting {
        friend bool operator==(const Selecting&, const Selecting&) = default;
    };
    struct Analysing {
        ImportAnalysisRequest request;
        friend bool operator==(const Analysing&, const Analysing&) = default;
    };
    // The request outlives the failure because it may carry the recovery receipt that cancelling
    // has to return to.
    struct PreparationFailed {
        ImportAnalysisRequest request;
        ImportPreparationFailure failure;
        friend bool operator==(const PreparationFailed&, const PreparationFailed&) = default;
    };
    struct Mapping {
        ImportMappingState mapping;
        friend bool operator==(const Mapping&, const Mapping&) = default;
    };
    // Holds its own plan and no mapping, so cancelling from here goes back to Selecting.
    struct Preview {
        ValidatedImportPlan plan;
        friend bool operator==(const Preview&, const Preview&) = default;
    };
    struct Committing {
        ImportRun run;
        friend bool operator==(const Committing&, const Committing&) = default;
    };
    // An earlier submission's outcome is being checked against its receipt.
    struct Recovering {
        PendingWorkspaceImport pending;
        friend bool operator==(const Recovering&, const Recovering&) = default;
    };
    struct RecoveryRequired {
        ImportRecoveryRequirement requirement;
        friend bool operator==(const RecoveryRequired&, const RecoveryRequired&) = default;
    };
    struct Finished {
        ImportRunSummary summary;
        friend bool operator==(const Finished&, const Finished&) = default;
    };

    // `Selecting` must stay first: a default-constructed variant takes its first alternative,
    // which makes it the starting stage.
    std::variant<Selecting, Analysing, PreparationFailed, Mapping, Preview, Committing, Recovering, RecoveryRequired,
                 Finished>
        value;

    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    // Gives null when another stage is active. The pointer refers into this object, so it must not
    // be used after `value` changes stage or the state is destroyed.
    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const ImportSessionState&, const ImportSessionState&) = default;
};

}  // namespace dovede
