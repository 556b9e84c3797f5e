#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentSession.hpp"
#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/models/agents/AgentBoardProjection.hpp"
#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/models/agents/AgentDoneColumn.hpp"
#include "core/models/agents/AgentEvidence.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/support/time/ZonedCalendar.hpp"

// The agents board's three lanes and its cards, with the sentence each card is read
// aloud as. The calendar's locale and zone reach only the last-report text.
namespace dovede::AgentCardPresentation {

// Backlog and In Progress from the (filtered) board, Done from the done column.
AgentLanesDisplay lanes(const AgentBoardProjection& board, const AgentDoneColumn& doneColumn,
                        const ZonedCalendar& calendar);
// The same from cards already made: the Done lane's shown cards, its window and how many
// done tasks the lane holds in all.
AgentLanesDisplay lanes(std::vector<SharedValue<AgentCardDisplay>> backlog,
                        std::vector<SharedValue<AgentCardDisplay>> inProgress,
                        std::vector<SharedValue<AgentDoneCardDisplay>> done, AgentDoneWindow window,
                        std::int64_t doneLaneCount);
AgentCardDisplay card(const AgentTaskProjection& task, const ZonedCalendar& calendar);
// The card's parts joined with ". ", absent parts skipped, no full stop at the end.
std::string spoken(std::string_view title, const AgentStateDisplay& state, const std::optional<AgentEvidence>& evidence,
                   const AgentChatLineDisplay& chatLine, const std::string& lastReportText,
                   const std::optional<std::string>& taggedCaption, const std::optional<AgentAfterLineDisplay>& after,
                   const std::optional<std::string>& phaseCount);
AgentEvidenceDisplay evidence(const AgentEvidence& evidence);
AgentChatLineDisplay chatLine(const AgentExecutor& executor, const std::optional<AgentSession>& session);

}  // namespace dovede::AgentCardPresentation
