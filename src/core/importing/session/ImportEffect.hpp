/*
 * Describes side effects as plain values, so the code that decides on work stays apart from the
 * code that performs it. An effect holds one of sixteen cases in a variant, with the data needed
 * to carry it out. Five cases belong to an analysis generation, seven to an attempt, and the
 * remaining four to neither; the two lookup methods at the end expose that link. Outcomes return
 * as import events with the same identifiers, which lets late answers to superseded work be
 * recognised.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "core/importing/ImportAttemptID.hpp"
#include "core/importing/PendingWorkspaceImport.hpp"
#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/session/ImportAnalysisGeneration.hpp"
#include "core/importing/session/ImportAnalysisRequest.hpp"
#include "core/importing/session/ImportFilePayload.hpp"
#include "core/importing/session/ImportFileSelection.hpp"
#include "core/importing/session/ImportedWorkspaceResult.hpp"
#include "core/importing/session/WorkspaceImportSubmission.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Work the reducers ask of the store. Each reports back as at most one event carrying the
// same generation, or the same destination index and attempt.
struct ImportEffect {
    // First step of an analysis. The request carries the generation, so the effect needs no field
    // of its own for it.
    struct ReadFile {
        ImportAnalysisRequest request;
        friend bool operator==(const ReadFile&, const ReadFile&) = default;
    };
    // Acts at once: cancels the tasks of that generation.
    struct CancelAnalysis {
        ImportAnalysisGeneration generation;
        friend bool operator==(const CancelAnalysis&, const CancelAnalysis&) = default;
    };
    // Follows a successful read: the payload is what FileRead delivers, and the source tells how
    // it is to be interpreted.
    struct AnalyseFile {
        ImportAnalysisGeneration generation;
        ImportFilePayload payload;
        ImportFileSelection::Source source;
        friend bool operator==(const AnalyseFile&, const AnalyseFile&) = default;
    };
    // Analyses a draft instead of file contents, as after an edit of the mapping. MappingChanged
    // brings a new generation, so the result of an earlier analysis can be told apart from this
    // one.
    struct AnalyseDraft {
        ImportAnalysisGeneration generation;
        ImportDraft draft;
        friend bool operator==(const AnalyseDraft&, const AnalyseDraft&) = default;
    };
    // The same for an edited column configuration, which is a different input from a draft and
    // arrives through GenericMappingChanged.
    struct AnalyseGenericConfiguration {
        ImportAnalysisGeneration generation;
        GenericCSVConfiguration configuration;
        friend bool operator==(const AnalyseGenericConfiguration&, const AnalyseGenericConfiguration&) = default;
    };
    // Index and attempt go together: a retry of the same destination can have another attempt, so
    // the index alone would not show which try an answer belongs to.
    struct ObtainAuthentication {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const ObtainAuthentication&, const ObtainAuthentication&) = default;
    };
    // Must finish before SubmitImport for the same attempt: the Submitting state relies on a
    // receipt that is already on disk, so an interrupted request can be looked up later.
    struct PersistPendingReceipt {
        WorkspaceImportSubmission submission;
        friend bool operator==(const PersistPendingReceipt&, const PersistPendingReceipt&) = default;
    };
    // Carries the whole request, unlike ObtainAuthentication, which needs only the identifiers.
    struct SubmitImport {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        BoundedWorkspaceImportRequest request;
        friend bool operator==(const SubmitImport&, const SubmitImport&) = default;
    };
    // Asks whether an import that may have been sent has arrived. The outcomes are an import,
    // nothing under the id, or a failed look-up, and only the last leaves the question open.
    struct LookupReceipt {
        PendingWorkspaceImport pending;
        friend bool operator==(const LookupReceipt&, const LookupReceipt&) = default;
    };
    // As a look-up, but an import found under the id is always reported as existing.
    struct LookupExistingReceipt {
        PendingWorkspaceImport pending;
        friend bool operator==(const LookupExistingReceipt&, const LookupExistingReceipt&) = default;
    };
    // Names the receipt by its client import id and not by an attempt, so attemptID() returns none
    // for it.
    struct RemovePendingReceipt {
        UUID clientImportID;
        friend bool operator==(const RemovePendingReceipt&, const RemovePendingReceipt&) = default;
    };
    // Takes the import's result, which RefreshWorkspaces lacks because it activates nothing.
    struct RefreshWorkspacesAndActivate {
        ImportedWorkspaceResult result;
        friend bool operator==(const RefreshWorkspacesAndActivate&, const RefreshWorkspacesAndActivate&) = default;
    };
    // A negative wait waits nothing.
    struct Sleep {
        // In seconds. The index and attempt below are repeated by BackoffElapsed, so a wait that
        // ends after its attempt was replaced can be dropped.
        std::int64_t seconds = 0;
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const Sleep&, const Sleep&) = default;
    };
    // Acts at once: cancels the tasks of that attempt.
    struct CancelAttempt {
        std::int64_t destinationIndex = 0;
        ImportAttemptID attemptID;
        friend bool operator==(const CancelAttempt&, const CancelAttempt&) = default;
    };
    // Has no fields: the receipt is looked for before any generation or attempt is known.
    struct LoadPendingReceipt {
        friend bool operator==(const LoadPendingReceipt&, const LoadPendingReceipt&) = default;
    };
    struct RefreshWorkspaces {
        friend bool operator==(const RefreshWorkspaces&, const RefreshWorkspaces&) = default;
    };

    // The case is part of the value: LookupReceipt and LookupExistingReceipt with the same pending
    // import compare unequal. A new case that carries a generation or an attempt also needs a line
    // in the matching method below, which otherwise returns none without a compile error.
    std::variant<ReadFile, CancelAnalysis, AnalyseFile, AnalyseDraft, AnalyseGenericConfiguration, ObtainAuthentication,
                 PersistPendingReceipt, SubmitImport, LookupReceipt, LookupExistingReceipt, RemovePendingReceipt,
                 RefreshWorkspacesAndActivate, Sleep, CancelAttempt, LoadPendingReceipt, RefreshWorkspaces>
        value;

    // Gives null when another case is held. The pointer refers into this effect, so it must not
    // outlive it or a change of its value. A type that is not one of the cases fails to compile.
    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    // The analysis generation the effect belongs to, if any.
    std::optional<ImportAnalysisGeneration> generation() const {
        // At most one test succeeds, so the order is free. ReadFile is the one case whose
        // generation sits a level deeper, in its request.
        if (const auto* e = as<ReadFile>()) return e->request.generation;
        if (const auto* e = as<CancelAnalysis>()) return e->generation;
        if (const auto* e = as<AnalyseFile>()) return e->generation;
        if (const auto* e = as<AnalyseDraft>()) return e->generation;
        if (const auto* e = as<AnalyseGenericConfiguration>()) return e->generation;
        return std::nullopt;
    }
    // The attempt the effect belongs to, if any.
    std::optional<ImportAttemptID> attemptID() const {
        // CancelAttempt is included below, so it reports the attempt it cancels, just as
        // CancelAnalysis reports its generation above.
        if (const auto* e = as<ObtainAuthentication>()) return e->attemptID;
        if (const auto* e = as<PersistPendingReceipt>()) return e->submission.attemptID;
        if (const auto* e = as<SubmitImport>()) return e->attemptID;
        // Both look-ups take the attempt from the pending import, and PersistPendingReceipt takes
        // it from its submission, so there is no second copy that could disagree.
        if (const auto* e = as<LookupReceipt>()) return e->pending.attemptID();
        if (const auto* e = as<LookupExistingReceipt>()) return e->pending.attemptID();
        if (const auto* e = as<Sleep>()) return e->attemptID;
        if (const auto* e = as<CancelAttempt>()) return e->attemptID;
        return std::nullopt;
    }

    friend bool operator==(const ImportEffect&, const ImportEffect&) = default;
};

}  // namespace dovede
