/*
 * Stands in for the server's availability calls in tests. Each call logs itself in `sent`, takes
 * its answer from the matching script or a successful fallback, and hands it to `respond`, which
 * runs the `onCall` hook and returns the answer, either directly or after waiting on a gate. The
 * answer is fixed when the call is made, so releasing gates out of order changes when answers
 * arrive, not which call gets which.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"

namespace dovede::testing {

// The workspace server's time away, answering from scripts first in first out (a listing
// with an empty list, a declaration echoing the request, once a script is used up). With
// `holdAnswers` each call waits until the test releases it, so that a test decides the
// order in which answers arrive.
class FakeTimeAwayClient : public FakeSharedWorkspaceAPIClient {
public:
    template <typename T>
    using Answer = std::expected<T, SharedWorkspaceAPIError>;

    // `id` is the workspace for a roster listing and the declaration for a change or removal;
    // `request` is set only when declaring or changing.
    struct Sent {
        std::string operation;
        std::optional<UUID> id;
        std::optional<AvailabilityDeclarationRequest> request;
        std::string accessToken;
    };

    // The queue is kept by reference and must outlive the client.
    explicit FakeTimeAwayClient(ManualMainQueue& queue) : queue_(queue) {}

    std::deque<Answer<std::vector<PersonAvailabilityDeclaration>>> myLists;
    std::deque<Answer<std::vector<WorkspaceAvailabilityEntry>>> rosters;
    // Shared by declaring and changing: the next entry goes to whichever is called first.
    std::deque<Answer<PersonAvailabilityDeclaration>> declarations;
    std::deque<Answer<void>> removals;
    std::vector<Sent> sent;
    std::vector<UUID> rosterWorkspaces;

    // Read anew in each `respond`; clearing it later does not free calls already waiting.
    bool holdAnswers = false;
    // Only calls made while holding add a gate, so an index here can differ from the one in
    // `sent`. Gates stay after release, which keeps indexes stable: with two held calls,
    // `release(1)` then `release(0)` delivers the second answer first.
    std::vector<std::shared_ptr<OneShotValue<bool>>> held;
    // Releases the held call at `index` (the order the calls were made) and runs the queue.
    void release(std::size_t index) {
        // An index with no gate throws `std::out_of_range`.
        held.at(index)->give(true);
        queue_.runUntilIdle();
    }

    Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) override {
        sent.push_back({"listMyAvailability", std::nullopt, std::nullopt, accessToken});
        return respond(takeOr(myLists, Answer<std::vector<PersonAvailabilityDeclaration>>{}), "listMyAvailability");
    }
    Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                              std::string accessToken) override {
        sent.push_back({"listWorkspaceAvailability", workspaceID, std::nullopt, accessToken});
        rosterWorkspaces.push_back(workspaceID);
        return respond(takeOr(rosters, Answer<std::vector<WorkspaceAvailabilityEntry>>{}), "listWorkspaceAvailability");
    }
    Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                              std::string accessToken) override {
        sent.push_back({"declareAvailability", std::nullopt, request, accessToken});
        return respond(takeOr(declarations, Answer<PersonAvailabilityDeclaration>(echo(UUID::random(), request))),
                       "declareAvailability");
    }
    Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID, AvailabilityDeclarationRequest request,
                                                             std::string accessToken) override {
        sent.push_back({"changeAvailability", declarationID, request, accessToken});
        // The fallback keeps the caller's declaration id, whereas a new declaration gets a random
        // one.
        return respond(takeOr(declarations, Answer<PersonAvailabilityDeclaration>(echo(declarationID, request))),
                       "changeAvailability");
    }
    Result<void> removeAvailability(UUID declarationID, std::string accessToken) override {
        sent.push_back({"removeAvailability", declarationID, std::nullopt, accessToken});
        return respond(takeOr(removals, Answer<void>{}), "removeAvailability");
    }

    std::vector<std::string> sentOperations() const {
        std::vector<std::string> names;
        for (const auto& call : sent) names.push_back(call.operation);
        return names;
    }

private:
    static PersonAvailabilityDeclaration echo(const UUID& id, const AvailabilityDeclarationRequest& request) {
        return {id, UUID::random(), request.kind, request.availability, request.startsOn, request.endsOn, Instant{},
                Instant{}};
    }

    template <typename T>
    static T takeOr(std::deque<T>& script, T fallback) {
        // `T` is deduced from both arguments, so callers must pass a fallback of the script's
        // exact `Answer` type.
        if (script.empty()) return fallback;
        T out = std::move(script.front());
        script.pop_front();
        return out;
    }

    template <typename T>
    Task<T> respond(T result, std::string operation) {
        // The hook runs before any wait, so it sees held calls too. This call's answer is already
        // taken, so anything the hook scripts serves later calls.
        if (onCall) onCall(operation);
        if (holdAnswers) {
            // Owned by both the list and the waiting coroutine, so either may go first.
            auto gate = std::make_shared<OneShotValue<bool>>();
            held.push_back(gate);
            co_await awaitValue(gate, queue_);
        }
        co_return result;
    }

    ManualMainQueue& queue_;
};

}  // namespace dovede::testing
