#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/importing/plan/ImportRequestBuildFailure.hpp"
#include "core/importing/session/ImportSessionReducer.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/importing/WorkspaceImportFileReading.hpp"
#include "core/stores/importing/WorkspaceImportQuotaPreview.hpp"
#include "core/stores/importing/WorkspaceImportRecoveryError.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;

class WorkspaceKernelPort;
class ProjectsStore;
struct SharedAccountScope;

// The CSV import session of the signed-in account, reached as `store.imports()`. Every
// change goes through one entry, `sendWorkspaceImportEvent`, which reduces the event with
// `ImportSessionReducer`, stores the state (observed as `importSessionState`) and runs the
// effects: the two cancels at once, every other one as a task indexed by its attempt or
// analysis generation. A plan is committed one destination at a time, each request sent
// only after its receipt is on disk; an uncertain outcome is looked up by that receipt,
// also after a restart.
//
// Each effect keeps the account it was started for: after an account switch, or once it is
// cancelled, it writes no receipt, sends no request, switches no project and reports
// nothing. Analyses run on the background executor and stop at their next poll when
// cancelled; waits run on the store's scheduler.
class ImportsStore final : public FeatureStore {
public:
    using UUIDSource = std::function<UUID()>;
    using RecoveryResult = std::expected<void, WorkspaceImportRecoveryError>;
    // A refusal of the recovery, or of building the request again.
    using ResumeResult = std::expected<void, std::variant<WorkspaceImportRecoveryError, ImportRequestBuildFailure>>;

    ImportsStore(WorkspaceKernelPort& port, ProjectsStore& projects, SignedInAccount& account, AccountDataFolder& folder);
    ImportsStore(const ImportsStore&) = delete;
    ImportsStore& operator=(const ImportsStore&) = delete;
    ~ImportsStore() override;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    // The previous account is forgotten: its import session with it.
    void onAccountReset() override { resetWorkspaceImportSession(); }

    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- The session
    // Observed; `selecting` when made.
    const ImportSessionState& importSessionState() const { return state_; }
    // The one entry: reduces, stores, then runs the effects in order.
    void sendWorkspaceImportEvent(const ImportEvent& event);

    // --- Services (tests and the application install their own)
    void configureWorkspaceImportFileReader(std::shared_ptr<WorkspaceImportFileReading> reader);
    // The source of every client import id and attempt id; random UUIDs unless set.
    void setWorkspaceImportUUIDSource(UUIDSource source) { uuid_ = std::move(source); }

    // --- The operations of the Import pane
    WorkspaceImportQuotaPreview workspaceImportQuotaPreview(std::int64_t requestedProjects) const;
    void selectWorkspaceImportFile(ImportFileSelection selection);
    // Only while the source of a pending import is asked for.
    void reselectPendingWorkspaceImportFile(ImportFileSelection selection);
    void updateWorkspaceImportMapping(ImportDraft draft);
    void updateWorkspaceImportGenericConfiguration(GenericCSVConfiguration configuration);
    // Only in the mapping stage, with its own generation.
    void showWorkspaceImportPreview();
    ResumeResult resumePendingWorkspaceImportFromMapping();
    // Mints 2N ids (client import id, attempt id, per destination); a request over the
    // limit sends nothing.
    std::expected<void, ImportRequestBuildFailure> startWorkspaceImport(const ValidatedImportPlan& plan);
    void performWorkspaceImportAction(std::int64_t destinationIndex, ImportUserAction action);
    void cancelWorkspaceImport();
    void beginNewWorkspaceImport();
    // Cancels every effect task, forgets them, back to `selecting` with generation 0; the
    // receipt file stays.
    void resetWorkspaceImportSession();
    void restorePendingWorkspaceImportIfPresent();
    void retryPendingWorkspaceImportStatusCheck();
    ResumeResult resumePendingWorkspaceImport(const ImportCommitIntentV1& intent);
    // An unreadable receipt would block imports for good: the user may discard it. The file
    // is deleted only when it still reads as damaged; then the session returns to
    // `selecting`. Anything else does nothing.
    void discardCorruptPendingWorkspaceImport();

    // --- Inspection (tests)
    std::int64_t workspaceImportAnalysisGeneration() const { return generation_; }
    std::size_t runningEffectTaskCount() const { return tasks_.size(); }
    std::size_t attemptTaskCount(const ImportAttemptID& attemptID) const;
    std::size_t analysisTaskCount(ImportAnalysisGeneration generation) const;
    // Analyses that ended at a poll of their cancellation instead of running to their end.
    std::size_t stoppedAnalysisCount() const { return stoppedAnalyses_->load(); }

private:
    struct Running;
    // What one effect task runs for: its account, the receipt store and client it was
    // interpreted with, and its cancellation mark.
    struct EffectContext;

    void setState(ImportSessionState value);
    ImportAnalysisGeneration nextGeneration();
    void interpret(const ImportEffect& effect);
    void cancelTasks(const std::unordered_set<UUID>& taskIDs);
    void finish(const UUID& taskID, std::optional<ImportAttemptID> attemptID,
                std::optional<ImportAnalysisGeneration> generation);
    std::optional<PendingWorkspaceImportV1> pendingReceiptInState() const;

    Task<void> perform(ImportEffect effect, std::shared_ptr<EffectContext> context);
    Task<void> readFile(ImportAnalysisRequest request, std::shared_ptr<EffectContext> context);
    Task<void> analyse(ImportEffect effect, std::shared_ptr<EffectContext> context);
    Task<void> obtainAuthentication(ImportEffect::ObtainAuthentication effect, std::shared_ptr<EffectContext> context);
    Task<void> persistReceipt(WorkspaceImportSubmission submission, std::shared_ptr<EffectContext> context);
    Task<void> submit(ImportEffect::SubmitImport effect, std::shared_ptr<EffectContext> context);
    Task<void> lookup(PendingWorkspaceImport pending, bool allowsDigestMismatch, std::shared_ptr<EffectContext> context);
    Task<void> refresh(std::optional<ImportedWorkspaceResult> activate, std::shared_ptr<EffectContext> context);
    Task<void> backoff(ImportEffect::Sleep effect, std::shared_ptr<EffectContext> context);
    void removeReceipt(const UUID& clientImportID, const EffectContext& context);
    void loadReceipt(const EffectContext& context);
    // The effect was not cancelled and its account still holds.
    bool stillFor(const EffectContext& context) const;
    // Sends the outcome only while the effect's account holds and it was not cancelled.
    void report(const EffectContext& context, ImportEvent event);

    WorkspaceKernelPort& port_;
    ProjectsStore& projects_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    ImportSessionState state_{ImportSessionState::Selecting{}};
    std::int64_t generation_ = 0;
    UUIDSource uuid_;
    std::shared_ptr<WorkspaceImportFileReading> reader_;
    std::unordered_map<UUID, std::unique_ptr<Running>> tasks_;
    std::unordered_map<ImportAttemptID, std::unordered_set<UUID>> attemptTasks_;
    std::unordered_map<ImportAnalysisGeneration, std::unordered_set<UUID>> analysisTasks_;
    // Counted on the background thread that ran the analysis.
    std::shared_ptr<std::atomic<std::size_t>> stoppedAnalyses_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace dovede
