#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/AgentMentionTarget.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/models/agents/AgentTaskLink.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/ZonedCalendar.hpp"

// The detail of one agent task: summary, reopen line, state slot with the reopen
// control, stop control, the task it waits on, its sections and its footer. Whether the
// viewer may reopen or stop is decided beforehand and passed in.
namespace dovede::AgentTaskDetailPresentation {

AgentTaskDetailDisplay detail(const AgentTaskProjection& task, bool canReopen, bool canStop,
                              std::optional<Instant> lastSync, Instant asOf, const ZonedCalendar& calendar);
// Only the sections with something to show, in their fixed order.
std::vector<AgentDetailSection> sections(const AgentTaskProjection& task);
AgentTaskLinkDisplay link(const AgentTaskLink& link, const std::optional<std::string>& caption);
AgentMentionDisplay mention(const AgentMentionTarget& target);

}  // namespace dovede::AgentTaskDetailPresentation
