#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "core/importing/ImportAttemptID.hpp"
#include "core/importing/PendingWorkspaceImport.hpp"
#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/plan/ImportAnalysis.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/session/ImportAnalysisGeneration.hpp"
#include "core/importing/session/ImportAnalysisRequest.hpp"
#include "core/importing/session/ImportFailure.hpp"
#include "core/importing/session/ImportFilePayload.hpp"
#include "core/importing/session/ImportFileReadFailure.hpp"
#include "core/importing/session/ImportRun.hpp"
#include "core/importing/session/ImportUserAction.hpp"
#include "core/importing/session/ImportedWorkspaceResult.hpp"
#include "core/importing/session/PendingWorkspaceImportLoadFailure.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {

// Everything that can move an import session: a choice of the user, a request of the
// workspace load, or the outcome of one effect. Outcomes about analysis carry its
// generation; outcomes about one destination carry its index and attempt, so the reducers
// can drop what no longer fits.
struct ImportEvent {
    // The user chose source files; the generation is new.
    struct Selected {
        ImportAnalysisRequest request;
        friend bool operator==(const Selected&, const Selected&) = default;
    };
    // The receipt file was looked for; none when nothing is pending.
    struct PendingReceiptLoaded {
        std::optional<PendingWorkspaceImportV1> receipt;
        friend bool operator==(const PendingReceiptLoaded&, const PendingReceiptLoaded&) = default;
    };
    struct PendingReceiptLoadFailed {
        PendingWorkspaceImportLoadFailure failure = PendingWorkspaceImportLoadFailure::corrupt;
        friend bool operator==(const PendingReceiptLoadFailed&, const PendingReceiptLoadFailed&) = default;
    };
    struct FileRead {
        ImportAnalysisGeneration generation;
        ImportFilePayload payload;
        friend bool operator==(const FileRead&, const FileRead&) = default;
    };
    struct FileReadFailed {
        ImportAnalysisGeneration generation;
        ImportFileReadFailure failure;
        friend bool operator==(const FileReadFailed&, const FileReadFailed&) = default;
    };
    // The analysis is shared with the mapping state it lands in, not copied into it.
    struct AnalysisCompleted {
        ImportAnalysisGeneration generation;
        ImportDraft draft;
        SharedValue<ImportAnalysis> analysis;
        std::optional<GenericCSVConfiguration> genericConfiguration;
        friend bool operator==(const AnalysisCompleted&, const AnalysisCompleted&) = default;
    };
    struct AnalysisFailed {
        ImportAnalysisGeneration generation;
        CSVParseFailure failure;
        friend bool operator==(const AnalysisFailed&, const AnalysisFailed&) = default;
    };
    // The user edited the draft; the generation is new.
    struct MappingChanged {
        ImportAnalysisGeneration generation;
        ImportDraft draft;
        friend bool operator==(const MappingChanged&, const MappingChanged&) = default;
    };
    // The user edited the generic column configuration; the generation is new.
    struct GenericMappingChanged {
        ImportAnalysisGeneration generation;
        GenericCSVConfiguration configuration;
        friend bool operator==(const GenericMappingChanged&, const GenericMappingChanged&) = default;
    };
    struct PreviewRequested {
        ImportAnalysisGeneration generation;
        friend bool operator==(const PreviewRequested&, const PreviewRequested&) = default;
    };
    // The user confirmed the preview: one pending destination per intent, in plan order.
    struct CommitPrepared {
        ImportRun run;
        friend bool operator==(const CommitPrepared&, const CommitPrepared&) = default;
    };
    struct AuthenticationSucceeded {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const AuthenticationSucceeded&, const AuthenticationSucceeded&) = default;
    };
    struct AuthenticationFailed {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const AuthenticationFailed&, const AuthenticationFailed&) = default;
    };
    struct PendingReceiptPersisted {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        PendingWorkspaceImportV1 receipt;
        friend bool operator==(const PendingReceiptPersisted&, const PendingReceiptPersisted&) = default;
    };
    // Nothing was sent.
    struct PendingReceiptPersistenceFailed {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const PendingReceiptPersistenceFailed&, const PendingReceiptPersistenceFailed&) =
            default;
    };
    struct SubmissionSucceeded {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        ImportedWorkspaceResult result;
        friend bool operator==(const SubmissionSucceeded&, const SubmissionSucceeded&) = default;
    };
    struct SubmissionFailed {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        ImportFailure failure;
        friend bool operator==(const SubmissionFailed&, const SubmissionFailed&) = default;
    };
    // A look-up found the receipt's own import.
    struct ReceiptImported {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        ImportedWorkspaceResult result;
        friend bool operator==(const ReceiptImported&, const ReceiptImported&) = default;
    };
    // The server holds nothing under the receipt's id; `graceExpired` once 120 seconds
    // have passed since the receipt was recorded.
    struct ReceiptMissing {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        bool graceExpired = false;
        friend bool operator==(const ReceiptMissing&, const ReceiptMissing&) = default;
    };
    struct ReceiptLookupFailed {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        ImportFailure failure;
        friend bool operator==(const ReceiptLookupFailed&, const ReceiptLookupFailed&) = default;
    };
    // The server holds an import under the receipt's id that is not taken as its own.
    struct ExistingReceiptImported {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        ImportedWorkspaceResult result;
        friend bool operator==(const ExistingReceiptImported&, const ExistingReceiptImported&) = default;
    };
    struct BackoffElapsed {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const BackoffElapsed&, const BackoffElapsed&) = default;
    };
    // Names its destination by index alone.
    struct UserAction {
        std::int64_t destinationIndex = 0;
        ImportUserAction action = ImportUserAction::stop;
        friend bool operator==(const UserAction&, const UserAction&) = default;
    };
    // Resume a pending import; its request is present when rebuilt from the source chosen
    // again.
    struct Recover {
        PendingWorkspaceImport pending;
        friend bool operator==(const Recover&, const Recover&) = default;
    };
    struct RestorePendingReceipt {
        friend bool operator==(const RestorePendingReceipt&, const RestorePendingReceipt&) = default;
    };
    struct Cancel {
        friend bool operator==(const Cancel&, const Cancel&) = default;
    };

    std::variant<Selected, PendingReceiptLoaded, PendingReceiptLoadFailed, FileRead, FileReadFailed, AnalysisCompleted,
                 AnalysisFailed, MappingChanged, GenericMappingChanged, PreviewRequested, CommitPrepared,
                 AuthenticationSucceeded, AuthenticationFailed, PendingReceiptPersisted,
                 PendingReceiptPersistenceFailed, SubmissionSucceeded, SubmissionFailed, ReceiptImported,
                 ReceiptMissing, ReceiptLookupFailed, ExistingReceiptImported, BackoffElapsed, UserAction, Recover,
                 RestorePendingReceipt, Cancel>
        value;

    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const ImportEvent&, const ImportEvent&) = default;
};

}  // namespace dovede
