/*
 * Builds the fixed sample values that the import session's tests compare by value, so equal
 * arguments must give equal objects. The builders stack: uuid numbers the ids, intent fills both
 * requests and plans, and a request joined with an attempt becomes a receipt and then a pending
 * import. A run and a plan built from the same names describe the same destinations in the same
 * order, which lets a test match one against the other.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/session/ImportSessionReducer.hpp"
#include "core/support/time/Instant.hpp"

// Small values for the import session's tests: numbered ids, requests named after their
// project, runs of pending destinations and the receipts and results that fit them.
namespace dovede::import_session_fixtures {

// Shared by the source and the row keys in intent, so a task's key belongs to the same source as
// the intent that holds it.
inline const std::string fingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Pads n to twelve digits, so uuid(7) ends in 000000000007. The text is 36 characters plus the
// terminator, which fits the buffer. The parse result is dereferenced directly, so n must not be
// negative.
inline UUID uuid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}
// The offsets keep ids apart while n stays below 100: client import ids run from 100, attempts
// from 200, and results use 900 and 901.
inline ImportAttemptID attempt(int n) { return ImportAttemptID{uuid(200 + n)}; }
inline ImportAnalysisGeneration generation(std::int64_t n) { return ImportAnalysisGeneration{n}; }

// Rows are numbered from 2, so the default two tasks take the keys of rows 2 and 3 and never share
// one.
inline ImportCommitIntentV1 intent(const std::string& projectName, int tasks = 2) {
    ImportCommitIntentV1 out;
    out.source = ImportSource{ImportSourceKind::todoistCSV, ImportAdapterVersion::todoistV1, fingerprint};
    out.destination = ImportCommitDestinationV1{projectName, std::nullopt, ProjectBoardMode::personal};
    for (int i = 0; i < tasks; ++i)
        out.tasks.push_back(ImportCommitTaskV1{ImportDigest::sourceRowKey(fingerprint, i + 2), "Task " + std::to_string(i),
                                               "", ImportInitialStatus::backlog});
    return out;
}

// The request of destination n, named as given; its client import id is uuid(100 + n).
inline BoundedWorkspaceImportRequest request(const std::string& projectName, int n, int tasks = 2) {
    // The number n reaches only the client import id, so two requests with the same name and task
    // count but another n still carry equal intents.
    return *BoundedWorkspaceImportRequest::make(uuid(100 + n), intent(projectName, tasks));
}

// A constant instead of the clock, so that two receipts built at different moments still compare
// equal.
inline Instant recorded() { return Instant::fromUnixSeconds(std::int64_t{1'800'000'000}); }

// The status starts as submitting; a test that needs another one edits its copy, which is enough
// to make the two receipts differ.
inline PendingWorkspaceImportV1 receipt(std::int64_t index, const ImportAttemptID& attemptID,
                                        const BoundedWorkspaceImportRequest& request) {
    return PendingWorkspaceImportV1::made(index, attemptID, request, PendingWorkspaceImportRequestStatus::submitting,
                                          recorded());
}
// With withRequest false the pending import holds the receipt alone, as after loading one from
// disk. The last argument is the count of reconciliation attempts, starting at 0.
inline PendingWorkspaceImport pendingImport(std::int64_t index, const ImportAttemptID& attemptID,
                                            const BoundedWorkspaceImportRequest& request, bool withRequest = true) {
    return PendingWorkspaceImport(receipt(index, attemptID, request),
                                  withRequest ? std::optional(request) : std::nullopt, 0);
}

// Echoes the client import id of the request, so the result can be traced back to it. The default
// task count matches the default of intent.
inline ImportedWorkspaceResult result(const BoundedWorkspaceImportRequest& request, std::int64_t tasks = 2) {
    return ImportedWorkspaceResult{request.clientImportID(), uuid(900), uuid(901), tasks};
}

// Destinations 0, 1, … pending, destination i with request(names[i], i) and attempt(i).
inline ImportRun run(const std::vector<std::string>& names) {
    ImportRun out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The position doubles as the id number: the second name gets index 1, client import id
        // uuid(101) and attempt uuid(201).
        const int n = static_cast<int>(i);
        out.destinations.push_back(ImportDestinationRun::make(
            n, std::nullopt,
            ImportDestinationState{ImportDestinationState::Pending{request(names[i], n), attempt(n)}}));
    }
    return out;
}

inline ImportSessionState committing(ImportRun run) {
    return ImportSessionState{ImportSessionState::Committing{std::move(run)}};
}

// Just the token varies between selections; the source is the same for any token.
inline ImportFileSelection selection(const std::string& token = "token") {
    return ImportFileSelection{token, ImportFileSelection::Source{ImportFileSelection::Source::Todoist{
                                          "Roadmap", ImportDestinationAuthority::personal()}}};
}
// The generation also names the token, so requests of different generations differ in their
// selection too.
inline ImportAnalysisRequest analysisRequest(std::int64_t n,
                                             std::optional<PendingWorkspaceImportV1> receipt = std::nullopt) {
    return ImportAnalysisRequest{generation(n), selection("token-" + std::to_string(n)), std::move(receipt)};
}

// Needs at least one name, because the non-empty list is dereferenced without a check. Each
// destination uses the default task count, as run does, so both hold equal intents.
inline ValidatedImportPlan plan(const std::vector<std::string>& names) {
    std::vector<ValidatedImportDestination> destinations;
    for (const auto& name : names) destinations.push_back(ValidatedImportDestination{intent(name), 0, {}});
    return ValidatedImportPlan{*NonEmptyArray<ValidatedImportDestination>::fromList(std::move(destinations)), {}};
}

// The project count and the plan come from the same names, so the preview agrees with the
// validation.
inline ImportAnalysis validAnalysis(const std::vector<std::string>& names) {
    ImportAnalysis out;
    out.preview.projectCount = static_cast<std::int64_t>(names.size());
    out.validation = decltype(out.validation)::valid(plan(names));
    return out;
}
inline ImportAnalysis invalidAnalysis() {
    ImportAnalysis out;
    ImportProblem problem;
    problem.code = ImportProblem::Code::noImportableTasks;
    out.validation = decltype(out.validation)::invalid(NonEmptyArray<ImportProblem>{problem, {}});
    return out;
}

inline ImportDraft draft(const std::string& projectName) {
    ImportDraft out;
    out.destinations.push_back(ImportDestinationDraft{projectName, ImportDestinationAuthority::personal(), {}, {}});
    return out;
}

// A settled, valid stage without a generic configuration by default; tests copy it and change
// single fields to describe the state they expect.
inline ImportMappingState mapping(std::int64_t n, bool isAnalysing = false,
                                  std::optional<PendingWorkspaceImportV1> receipt = std::nullopt) {
    return ImportMappingState{generation(n), draft("Roadmap"), validAnalysis({"Roadmap"}), std::nullopt, isAnalysing,
                              std::move(receipt)};
}

}  // namespace dovede::import_session_fixtures
