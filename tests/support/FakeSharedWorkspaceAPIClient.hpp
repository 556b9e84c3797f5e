#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/services/SharedWorkspaceAPIClienting.hpp"

namespace dovede::testing {

// A workspace server client that records every call when it is made and answers from
// per-operation scripts, first in first out. With nothing scripted, an operation succeeds;
// `restoreWorkspace` then returns a workspace carrying the requested identifier.
class FakeSharedWorkspaceAPIClient final : public SharedWorkspaceAPIClienting {
public:
    struct Call {
        std::string operation;  // "deleteWorkspace", "restoreWorkspace", "leaveWorkspace", "transferOwnership"
        UUID workspaceID;
        std::optional<UUID> newOwnerUserID;
        std::optional<bool> leave;
        std::string accessToken;
        std::string baseURL;  // the base URL at the time of the call
        friend bool operator==(const Call&, const Call&) = default;
    };

    using VoidResult = std::expected<void, SharedWorkspaceAPIError>;
    using WorkspaceResult = std::expected<SharedWorkspace, SharedWorkspaceAPIError>;

    explicit FakeSharedWorkspaceAPIClient(std::string baseURL = "https://workspace.example.test")
        : baseURL_(std::move(baseURL)) {}

    std::vector<Call> calls;
    std::deque<VoidResult> deleteResults;
    std::deque<WorkspaceResult> restoreResults;
    std::deque<VoidResult> leaveResults;
    std::deque<VoidResult> transferResults;

    std::string baseURL() const override { return baseURL_; }
    void setBaseURL(std::string baseURL) override { baseURL_ = std::move(baseURL); }

    Task<VoidResult> deleteWorkspace(UUID workspaceID, std::string accessToken) override {
        record("deleteWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(deleteResults, VoidResult{}));
    }
    Task<WorkspaceResult> restoreWorkspace(UUID workspaceID, std::string accessToken) override {
        record("restoreWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        SharedWorkspace restored;
        restored.id = workspaceID;
        return answer(next(restoreResults, WorkspaceResult{restored}));
    }
    Task<VoidResult> leaveWorkspace(UUID workspaceID, std::string accessToken) override {
        record("leaveWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(leaveResults, VoidResult{}));
    }
    Task<VoidResult> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                       std::string accessToken) override {
        record("transferOwnership", workspaceID, newOwnerUserID, leave, std::move(accessToken));
        return answer(next(transferResults, VoidResult{}));
    }

    // The listings answered in order; with none left, a listing fails with
    // `invalidResponse`. `whileListing` runs while a listing is on its way (to change the
    // store under it).
    std::deque<std::expected<std::vector<SharedWorkspace>, SharedWorkspaceAPIError>> listWorkspacesResults;
    std::function<void()> whileListing;
    Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) override {
        if (whileListing) whileListing();
        if (listWorkspacesResults.empty()) {
            return unscripted<std::vector<SharedWorkspace>>("listWorkspaces", {}, std::move(accessToken));
        }
        record("listWorkspaces", {}, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(listWorkspacesResults, listWorkspacesResults.front()));
    }

    // The operations the store's tests do not script yet: each records its call and
    // fails with `invalidResponse`.
    Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest, std::string accessToken) override {
        return unscripted<SharedWorkspace>("shareLocalProject", {}, std::move(accessToken));
    }
    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID, std::int64_t,
                                                                std::string accessToken) override {
        return unscripted<std::vector<SharedWorkspaceEventEnvelope>>("listEvents", workspaceID,
                                                                     std::move(accessToken));
    }
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID, std::int64_t, WorkspaceCommand,
                                                      std::string accessToken) override {
        return unscripted<SharedCommandAppendResponse>("appendCommand", workspaceID, std::move(accessToken));
    }
    Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string, std::string accessToken) override {
        return unscripted<SharedWorkspaceInvite>("createInvite", workspaceID, std::move(accessToken));
    }
    Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) override {
        return unscripted<std::vector<SharedWorkspaceInvite>>("listPendingInvites", {}, std::move(accessToken));
    }
    Result<SharedWorkspace> acceptInvite(UUID, std::string accessToken) override {
        return unscripted<SharedWorkspace>("acceptInvite", {}, std::move(accessToken));
    }
    Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) override {
        return unscripted<std::vector<YondelCompanyInvitation>>("listPendingCompanyInvitations", {},
                                                                std::move(accessToken));
    }
    Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID, UUID, std::string accessToken) override {
        return unscripted<YondelCompanyAcceptanceResponse>("acceptCompanyInvitation", {}, std::move(accessToken));
    }
    Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) override {
        return unscripted<std::vector<PersonAvailabilityDeclaration>>("listMyAvailability", {}, std::move(accessToken));
    }
    Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest,
                                                              std::string accessToken) override {
        return unscripted<PersonAvailabilityDeclaration>("declareAvailability", {}, std::move(accessToken));
    }
    Result<PersonAvailabilityDeclaration> changeAvailability(UUID, AvailabilityDeclarationRequest,
                                                             std::string accessToken) override {
        return unscripted<PersonAvailabilityDeclaration>("changeAvailability", {}, std::move(accessToken));
    }
    Result<void> removeAvailability(UUID, std::string accessToken) override {
        return unscripted<void>("removeAvailability", {}, std::move(accessToken));
    }
    Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                              std::string accessToken) override {
        return unscripted<std::vector<WorkspaceAvailabilityEntry>>("listWorkspaceAvailability", workspaceID,
                                                                   std::move(accessToken));
    }
    Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID, std::optional<Instant>,
                                                            std::string accessToken) override {
        return unscripted<DovedeMomentumFacadeResponse>("worldModelMomentum", workspaceID, std::move(accessToken));
    }
    Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) override {
        return unscripted<std::vector<SharedWorkspaceNotification>>("listNotifications", {}, std::move(accessToken));
    }
    Result<SharedWorkspaceNotification> markNotificationRead(UUID, std::string accessToken) override {
        return unscripted<SharedWorkspaceNotification>("markNotificationRead", {}, std::move(accessToken));
    }
    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID,
                                                                  AttachmentUploadCreateRequest,
                                                                  std::string accessToken) override {
        return unscripted<AttachmentUploadCreateResponse>("createAttachmentUpload", workspaceID,
                                                          std::move(accessToken));
    }
    Result<void> uploadAttachmentData(std::string, AttachmentUploadCreateResponse) override {
        return unscripted<void>("uploadAttachmentData", {}, {});
    }
    Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID, UUID,
                                                                std::string accessToken) override {
        return unscripted<AttachmentMetadataResponse>("completeAttachmentUpload", workspaceID,
                                                      std::move(accessToken));
    }
    Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID, AttachmentID,
                                                          std::string accessToken) override {
        return unscripted<AttachmentDownloadResponse>("downloadAttachment", workspaceID, std::move(accessToken));
    }
    Result<std::string> downloadAttachmentData(std::string) override {
        return unscripted<std::string>("downloadAttachmentData", {}, {});
    }
    Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID, AttachmentID,
                                                      std::string accessToken) override {
        return unscripted<AttachmentDeleteResponse>("deleteAttachment", workspaceID, std::move(accessToken));
    }

    // The operation names of the calls so far, in order.
    std::vector<std::string> operations() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.operation);
        return names;
    }

private:
    template <typename Result>
    static Result next(std::deque<Result>& script, Result fallback) {
        if (script.empty()) return fallback;
        Result result = std::move(script.front());
        script.pop_front();
        return result;
    }

    template <typename Result>
    static Task<Result> answer(Result result) {
        co_return result;
    }

    template <typename T>
    Task<std::expected<T, SharedWorkspaceAPIError>> unscripted(std::string operation, UUID workspaceID,
                                                               std::string accessToken) {
        record(std::move(operation), workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(std::expected<T, SharedWorkspaceAPIError>(std::unexpected(SharedWorkspaceAPIError::invalidResponse())));
    }

    void record(std::string operation, UUID workspaceID, std::optional<UUID> newOwnerUserID,
                std::optional<bool> leave, std::string accessToken) {
        Call call;
        call.operation = std::move(operation);
        call.workspaceID = workspaceID;
        call.newOwnerUserID = newOwnerUserID;
        call.leave = leave;
        call.accessToken = std::move(accessToken);
        call.baseURL = baseURL_;
        calls.push_back(std::move(call));
    }

    std::string baseURL_;
};

}  // namespace dovede::testing
