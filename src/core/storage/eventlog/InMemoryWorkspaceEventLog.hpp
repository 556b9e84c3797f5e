#pragma once

#include <expected>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"

namespace dovede {

// A project history kept in memory only: what a store without a project folder writes
// through, so that its commands take the same dispatcher as a stored project's. Nothing
// outlives the instance, and an append never fails.
class InMemoryWorkspaceEventLog final : public WorkspaceEventLogging {
public:
    InMemoryWorkspaceEventLog() = default;
    explicit InMemoryWorkspaceEventLog(std::vector<WorkspaceEvent> events) : events_(std::move(events)) {}

    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const override { return events_; }

    std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                       const std::vector<WorkspaceEvent>& to) override {
        if (events.empty()) return {};
        if (events_ != to) events_ = to;
        events_.insert(events_.end(), events.begin(), events.end());
        return {};
    }

private:
    std::vector<WorkspaceEvent> events_;
};

}  // namespace dovede
