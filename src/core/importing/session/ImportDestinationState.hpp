#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/importing/ImportAttemptID.hpp"
#include "core/importing/PendingWorkspaceImport.hpp"
#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"
#include "core/importing/session/ImportFailure.hpp"
#include "core/importing/session/ImportUserAction.hpp"
#include "core/importing/session/ImportedWorkspaceResult.hpp"
#include "core/importing/session/WorkspaceImportSubmission.hpp"

namespace dovede {

// Where one destination of a run stands. `imported` and `cancelled` are terminal;
// `authenticating` to `reconciling` are in flight.
struct ImportDestinationState {
    // Waiting its turn; nothing has been done for this attempt.
    struct Pending {
        BoundedWorkspaceImportRequest request;
        ImportAttemptID attemptID;
        friend bool operator==(const Pending&, const Pending&) = default;
    };
    // A signed-in session is being obtained for this attempt.
    struct Authenticating {
        BoundedWorkspaceImportRequest request;
        ImportAttemptID attemptID;
        friend bool operator==(const Authenticating&, const Authenticating&) = default;
    };
    // The receipt is being written; nothing has been sent.
    struct Persisting {
        WorkspaceImportSubmission submission;
        friend bool operator==(const Persisting&, const Persisting&) = default;
    };
    // The receipt is on disk and the request is being sent.
    struct Submitting {
        PendingWorkspaceImport pending;
        friend bool operator==(const Submitting&, const Submitting&) = default;
    };
    // The request may have reached the server; its receipt is being looked up.
    struct Reconciling {
        PendingWorkspaceImport pending;
        ImportFailure failure;
        // The user cancelled the run while this request may already have been sent: if the
        // server never got it, the destination ends cancelled instead of being sent again.
        bool cancelRequested = false;
        friend bool operator==(const Reconciling&, const Reconciling&) = default;
    };
    struct Imported {
        ImportedWorkspaceResult result;
        friend bool operator==(const Imported&, const Imported&) = default;
    };
    // Stopped on `failure`; the user picks one of `actions`. The receipt is present when
    // one was written for the attempt.
    struct NeedsUserAction {
        BoundedWorkspaceImportRequest request;
        ImportAttemptID attemptID;
        std::optional<PendingWorkspaceImportV1> receipt;
        ImportFailure failure;
        NonEmptyArray<ImportUserAction> actions;
        friend bool operator==(const NeedsUserAction&, const NeedsUserAction&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    std::variant<Pending, Authenticating, Persisting, Submitting, Reconciling, Imported, NeedsUserAction, Cancelled>
        value;

    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    bool isInFlight() const { return is<Authenticating>() || is<Persisting>() || is<Submitting>() || is<Reconciling>(); }
    bool isTerminal() const { return is<Imported>() || is<Cancelled>(); }

    // The project name of the destination's request; the receipt's name for a pending import
    // without its request; none once imported or cancelled.
    std::optional<std::string> projectName() const;
    // The attempt the state carries; none once imported or cancelled.
    std::optional<ImportAttemptID> attemptID() const;
    // The intent the state carries, for the run's check against the plan.
    const ImportCommitIntentV1* intent() const;

    friend bool operator==(const ImportDestinationState&, const ImportDestinationState&) = default;
};

}  // namespace dovede
