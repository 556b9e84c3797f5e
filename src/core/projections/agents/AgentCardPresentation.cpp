/*
 * Builds the cards of the agents board and sorts them into its Backlog, In Progress and Done
 * lanes. The first `lanes` makes cards from task records and hands them to the second, which also
 * accepts cards made earlier and adds the titles, the empty notes and the choice of done window.
 * Each card gathers its chat line, state, captions and report text first, and is then joined into
 * one spoken sentence from those finished parts. Done cards also carry an evidence display beside
 * the ordinary card.
 */
#include "core/projections/agents/AgentCardPresentation.hpp"

#include <algorithm>
#include <vector>

#include "core/models/agents/AgentChatLineParts.hpp"
#include "core/projections/agents/AgentTaskText.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::AgentCardPresentation {

namespace {

AgentLaneDisplay lane(std::string title, std::vector<SharedValue<AgentCardDisplay>> cards) {
    using Content = AgentLaneContent<AgentCardDisplay>;
    // A lane without cards becomes the Empty content with its note, so Cards from here holds at
    // least one card.
    if (cards.empty()) return AgentLaneDisplay{std::move(title), Content{Content::Empty{std::string(AgentLanesDisplay::emptyLaneNote)}}};
    return AgentLaneDisplay{std::move(title), Content{Content::Cards{std::move(cards)}}};
}

// The cards of one lane, read from the board in place.
std::vector<SharedValue<AgentCardDisplay>> cardsIn(const AgentBoardProjection& board, WorkLane which,
                                                   const ZonedCalendar& calendar) {
    std::vector<SharedValue<AgentCardDisplay>> cards;
    // Counted first so that the vector is allocated once at its exact size; the second pass keeps
    // the board's task order within the lane.
    cards.reserve(static_cast<std::size_t>(std::count_if(
        board.tasks.begin(), board.tasks.end(), [which](const AgentTaskProjection& task) { return task.lane == which; })));
    for (const auto& task : board.tasks) {
        if (task.lane == which) cards.push_back(card(task, calendar));
    }
    return cards;
}

}  // namespace

AgentLanesDisplay lanes(const AgentBoardProjection& board, const AgentDoneColumn& doneColumn,
                        const ZonedCalendar& calendar) {
    std::vector<SharedValue<AgentDoneCardDisplay>> done;
    done.reserve(doneColumn.shown.size());
    // The Done lane is read from the done column and not from the board's own tasks, so the column
    // alone decides which done tasks appear and in what order.
    for (const auto& task : doneColumn.shown) {
        done.push_back(AgentDoneCardDisplay{card(task, calendar), evidence(AgentEvidence::of(task.work->outputs))});
    }
    return lanes(cardsIn(board, WorkLane::backlog, calendar), cardsIn(board, WorkLane::inProgress, calendar),
                 std::move(done), doneColumn.window, doneColumn.laneCount);
}

AgentLanesDisplay lanes(std::vector<SharedValue<AgentCardDisplay>> backlog,
                        std::vector<SharedValue<AgentCardDisplay>> inProgress,
                        std::vector<SharedValue<AgentDoneCardDisplay>> done, AgentDoneWindow window,
                        std::int64_t doneLaneCount) {
    using DoneContent = AgentLaneContent<AgentDoneCardDisplay>;
    AgentDoneLaneDisplay::WindowChoice choice{window, {}};
    // Each window is offered, the chosen one included, in the order `allCases` gives them.
    for (const AgentDoneWindow option : allCases<AgentDoneWindow>()) {
        choice.options.push_back({option, std::string(agent_done_window::title(option))});
    }
    // A lane holding done tasks but showing none names its window.
    DoneContent doneContent{DoneContent::Empty{doneLaneCount >= 1 ? std::string(agent_done_window::emptyNote(window))
                                                                  : std::string(AgentLanesDisplay::emptyLaneNote)}};
    // Replaces the empty note set above. With four done tasks in the lane and none shown, the
    // window's own note stays; with a lane count of 0 the general note stays.
    if (!done.empty()) doneContent = DoneContent{DoneContent::Cards{std::move(done)}};
    return AgentLanesDisplay{lane("Backlog", std::move(backlog)), lane("In Progress", std::move(inProgress)),
                             AgentDoneLaneDisplay{"Done", std::move(choice), std::move(doneContent)}};
}

// The spoken text is made last because it reads the state, chat line, report text and captions
// already set on the card. A field it reads must be filled before that call, or it is read aloud
// as empty or left out. The card keeps its full title, and only the spoken text shortens it.
AgentCardDisplay card(const AgentTaskProjection& task, const ZonedCalendar& calendar) {
    AgentCardDisplay card;
    card.id = task.id;
    card.title = task.title;
    card.lastReportAt = task.lastReportAt;
    card.lastReportText = AgentTaskText::lastReport(task.lastReportAt, calendar);
    card.chatLine = chatLine(task.work->executor, task.work->session);
    card.state = AgentStateDisplay::of(task.ownerState);
    // The state line shows the start of its referent (a blocker's reason or a failure's
    // summary may be pages long), and the card is copied into each lane and selection.
    if (card.state.referent) card.state.referent = ShownText::elided(*card.state.referent);
    card.taggedCaption = task.taggedCaption();
    if (auto line = task.afterLine()) card.after = AgentAfterLineDisplay{std::move(line->title), line->more};
    card.phaseCount = task.phaseCountLabel();
    // Read out as a row is: the start of a long title.
    card.spoken = spoken(ShownText::elided(card.title.view()), card.state, task.evidence(), card.chatLine, card.lastReportText,
                         card.taggedCaption, card.after, card.phaseCount);
    return card;
}

std::string spoken(std::string_view title, const AgentStateDisplay& state, const std::optional<AgentEvidence>& evidence,
                   const AgentChatLineDisplay& chatLine, const std::string& lastReportText,
                   const std::optional<std::string>& taggedCaption, const std::optional<AgentAfterLineDisplay>& after,
                   const std::optional<std::string>& phaseCount) {
    // The parts joined by ". ", written straight into the one text.
    std::string text;
    // Only a size hint: the 96 leaves room for separators and the optional parts, and a longer
    // text simply grows.
    text.reserve(title.size() + state.word.size() + chatLine.spoken.size() + lastReportText.size() + 96);
    const auto add = [&](std::string_view part) {
        // The separator goes before a part, and only once something is written, so the text
        // neither starts nor ends with one.
        if (!text.empty()) text += ". ";
        text += part;
    };
    add(title);
    add(state.word);
    // Appended directly and not through `add`, so the referent stays in the state's sentence after
    // a comma: word "W" with referent "R" reads "W, R".
    if (state.referent) {
        text += ", ";
        text += *state.referent;
    }
    if (evidence) add(evidence->spoken());
    add(chatLine.spoken);
    add(lastReportText);
    if (taggedCaption) add(*taggedCaption);
    if (after) {
        add(after->title);
        // The count belongs to the same part as the title, so it too bypasses `add`: title "T"
        // with 2 more reads "T, and 2 more", and with 0 more just "T".
        if (after->more >= 1) {
            text += ", and ";
            text += std::to_string(after->more);
            text += " more";
        }
    }
    if (phaseCount) add(*phaseCount);
    return text;
}

AgentEvidenceDisplay evidence(const AgentEvidence& evidence) {
    // Unreported evidence carries only its shown text; the further count and the spoken form exist
    // only in the Reported case.
    if (!evidence.isReported()) return AgentEvidenceDisplay{AgentEvidenceDisplay::None{evidence.shown()}};
    return AgentEvidenceDisplay{AgentEvidenceDisplay::Reported{evidence.shown(), evidence.more(), evidence.spoken()}};
}

AgentChatLineDisplay chatLine(const AgentExecutor& executor, const std::optional<AgentSession>& session) {
    const AgentChatLineParts parts = AgentChatLineParts::of(executor, session);
    AgentChatLineDisplay line;
    line.provider = parts.provider;
    line.providerTitle = std::string(title(parts.provider));
    if (parts.chat) {
        line.name = AgentChatLineDisplay::Reported{*parts.chat};
    } else {
        line.name = AgentChatLineDisplay::Unreported{std::string(AgentChatLineDisplay::unreportedName)};
    }
    const auto cardText = parts.appFor(AgentChatLineParts::Style::card);
    const auto detailText = parts.appFor(AgentChatLineParts::Style::detail);
    // The detail text is tested first: without it there is no app, whatever the card style gives.
    // With only the detail text the app is kept for the detail, and with both the card's wording
    // is the one stored.
    if (!detailText) {
        line.app = AgentChatLineDisplay::NoApp{};
    } else if (!cardText) {
        line.app = AgentChatLineDisplay::DetailOnly{*detailText};
    } else {
        line.app = AgentChatLineDisplay::Both{*cardText};
    }
    line.spoken = parts.spoken();
    // Tests the executor's own provider, since the one in `parts` is used as a plain value with a
    // title and does not show here whether a provider was reported.
    line.tooltip = std::string(executor.provider ? AgentChatLineDisplay::reportedTooltip
                                                 : AgentChatLineDisplay::unknownProviderTooltip);
    return line;
}

}  // namespace dovede::AgentCardPresentation
