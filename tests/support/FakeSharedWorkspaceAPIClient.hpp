#pragma once

#include <deque>
#include <expected>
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
