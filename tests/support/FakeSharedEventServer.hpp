#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendResponse.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"

namespace dovede::testing {

// A workspace server client over a small in-memory project log: an append at the latest
// sequence turns the command into events with the core's reducer (deterministic
// identifiers) and numbers them; an append at an older base is refused as stale; a listing
// answers the log after the sequence. Scripted answers, when queued, come first. Every
// answer comes after `latency` seconds of the injected scheduler (when one is given), and
// `beforeAnswer` runs just before it is handed back, so a test can change the store while
// a call is on its way.
class FakeSharedEventServer final : public FakeSharedWorkspaceAPIClient {
public:
    using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;
    using AppendResult = std::expected<SharedCommandAppendResponse, SharedWorkspaceAPIError>;
    using ListResult = std::expected<Envelopes, SharedWorkspaceAPIError>;

    struct Append {
        std::int64_t baseSequence = 0;
        WorkspaceCommand command;
        ProjectBoardMode boardMode = ProjectBoardMode::personal;
    };

    UUID workspaceID;
    UUID projectID;
    std::optional<UUID> actor;
    Envelopes log;
    std::vector<Append> appends;
    std::vector<std::int64_t> listings;  // the `afterSequence` of each listing
    std::deque<AppendResult> appendScript;
    std::deque<ListResult> listScript;
    double latency = 0;
    Scheduler* scheduler = nullptr;
    MainQueue* mainQueue = nullptr;
    std::function<void(const std::string& operation)> beforeAnswer;

    std::int64_t latestSequence() const { return log.empty() ? 0 : log.back().serverSequence; }

    // Appends the payloads to the log as the next sequences and answers their envelopes.
    Envelopes record(const std::vector<WorkspaceEvent>& payloads, std::optional<UUID> by = std::nullopt) {
        Envelopes made;
        for (const auto& payload : payloads) {
            const std::int64_t sequence = latestSequence() + 1;
            made.emplace_back(1, sequence, payload.id(), payload.commandID(), workspaceID, projectID, by ? by : actor,
                              std::string(payload.eventType()), payload.occurredAt(), payload);
            log.push_back(made.back());
        }
        return made;
    }

    // Records the events the command makes on the server's board, as another member's
    // write would.
    Envelopes recordCommand(const WorkspaceCommand& command, std::optional<UUID> by = std::nullopt) {
        std::vector<WorkspaceEvent> payloads;
        for (const auto& envelope : log) payloads.push_back(envelope.payload);
        auto events = WorkspaceReducer::validate(command, WorkspaceReducer::replay(payloads));
        return events ? record(*events, by) : Envelopes{};
    }

    using FakeSharedWorkspaceAPIClient::appendCommand;
    using FakeSharedWorkspaceAPIClient::listEvents;

    Result<Envelopes> listEvents(UUID, UUID, std::int64_t afterSequence, std::string) override {
        listings.push_back(afterSequence);
        ListResult result = listScript.empty() ? ListResult(after(afterSequence)) : pop(listScript);
        return answer<ListResult>(std::move(result), "listEvents");
    }
    Result<SharedCommandAppendResponse> appendCommand(UUID, UUID, std::int64_t baseSequence, WorkspaceCommand command,
                                                      std::optional<DecisionBasis>, ProjectBoardMode boardMode,
                                                      std::string) override {
        appends.push_back(Append{baseSequence, command, boardMode});
        AppendResult result = appendScript.empty() ? served(baseSequence, command) : pop(appendScript);
        return answer<AppendResult>(std::move(result), "appendCommand");
    }

private:
    Envelopes after(std::int64_t sequence) const {
        Envelopes listed;
        for (const auto& envelope : log) {
            if (envelope.serverSequence > sequence) listed.push_back(envelope);
        }
        return listed;
    }

    AppendResult served(std::int64_t baseSequence, const WorkspaceCommand& command) {
        if (baseSequence != latestSequence()) {
            return std::unexpected(SharedWorkspaceAPIError::staleSequence(latestSequence()));
        }
        std::vector<WorkspaceEvent> payloads;
        for (const auto& envelope : log) payloads.push_back(envelope.payload);
        auto events = WorkspaceReducer::validate(command, WorkspaceReducer::replay(payloads));
        if (!events) return std::unexpected(SharedWorkspaceAPIError::commandInvalid("refused"));
        SharedCommandAppendResponse response;
        response.events = record(*events);
        response.latestSequence = latestSequence();
        return response;
    }

    template <typename T>
    static T pop(std::deque<T>& script) {
        T front = std::move(script.front());
        script.pop_front();
        return front;
    }

    template <typename T>
    Task<T> answer(T result, std::string operation) {
        if (latency > 0 && scheduler && mainQueue) co_await sleep(*scheduler, *mainQueue, latency);
        if (beforeAnswer) beforeAnswer(operation);
        co_return result;
    }
};

}  // namespace dovede::testing
