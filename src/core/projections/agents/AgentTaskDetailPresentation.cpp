/*
 * Turns one agent task projection into the display values of its detail view. `detail` assembles
 * the whole: summary, reopen line, state slot, stop control and waiting link, then the list from
 * `sections` and the footer. `sections` appends in a fixed order and leaves out what has nothing
 * to show, so the order of its blocks is the order of the list. `link` and `mention` build the
 * task references used in these parts, pairing visible text with a spoken sentence. Whether the
 * task can be stopped or reopened is decided by the caller and passed in.
 */
#include "core/projections/agents/AgentTaskDetailPresentation.hpp"

#include "core/models/agents/AgentReopenCopy.hpp"
#include "core/models/agents/AgentStopCopy.hpp"
#include "core/projections/agents/AgentTaskText.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::AgentTaskDetailPresentation {

namespace {

std::string statusTitle(AgentCheckpointStatus status) {
    switch (status) {
        case AgentCheckpointStatus::pending: return "Not started";
        case AgentCheckpointStatus::working: return "Working";
        case AgentCheckpointStatus::completed: return "Completed";
        case AgentCheckpointStatus::skipped: return "Skipped";
    }
    // Reached only by a value outside the enumerators; it then reads as not started.
    return "Not started";
}

std::string requestStatusTitle(AgentRequestStatus status) {
    switch (status) {
        case AgentRequestStatus::pending: return "Pending";
        case AgentRequestStatus::received: return "Received";
        case AgentRequestStatus::replied: return "Replied";
        case AgentRequestStatus::resolved: return "Resolved";
    }
    return "Pending";
}

AgentOutputDisplay outputRow(const AgentOutput& output) {
    // Starts as unavailable and becomes a web target only if the output yields an external URL, so
    // a row without one still appears, with the note in place of a link.
    AgentOutputDisplay::Target target =
        AgentOutputDisplay::Unavailable{std::string(AgentDetailSection::unavailableOutputNote)};
    if (auto url = output.externalURL()) target = AgentOutputDisplay::Web{std::move(*url)};
    return AgentOutputDisplay{output.title, output.kindTitle(), std::move(target), output};
}

AgentMessageRowDisplay messageRow(const AgentTaskProjection& task, const AgentCoordinationProjection& entry) {
    // Direction is seen from the task on show: if it sent the request the heading names the
    // target, otherwise the source.
    const bool outgoing = entry.sourceTaskID == task.id;
    std::string heading = outgoing ? "To " + entry.targetTitle : "From " + entry.sourceTitle;
    heading += " \u00b7 " + requestStatusTitle(entry.request->status);
    // The row's task is the other end of the exchange: the target for an outgoing request, the
    // source for an incoming one.
    return AgentMessageRowDisplay{entry.id(), std::move(heading), entry.request->prompt, entry.request->answer,
                                  outgoing ? WorkItemID(entry.request->targetTaskID) : entry.sourceTaskID};
}

std::optional<AgentStopDisplay> stopControl(const AgentTaskProjection& task, bool canStop) {
    const auto attemptID = task.work->execution.attemptID();
    // Permission alone is not enough: the control carries the identifier of the attempt it stops,
    // so without an attempt there is no control.
    if (!canStop || !attemptID) return std::nullopt;
    return AgentStopDisplay{
        *attemptID,
        std::string(AgentStopCopy::row),
        std::string(AgentStopCopy::button),
        AgentStopCopy::title(task.work->executor.ownerName()),
        std::string(AgentStopCopy::body),
        std::string(AgentStopCopy::confirm),
    };
}

AgentStateSlotDisplay stateSlot(const AgentTaskProjection& task, bool canReopen, const std::optional<std::string>& note) {
    // Reopening takes the slot ahead of a plain note, and needs both the note and the completion
    // time since the display carries them. If either is missing, the cases below decide.
    if (canReopen && note && task.work->completedAt) {
        const AgentExecutor& executor = task.work->executor;
        return AgentStateSlotDisplay{AgentStateSlotDisplay::Reopen{
            *note, AgentReopenDisplay{std::string(AgentReopenCopy::button), std::string(AgentReopenCopy::title),
                                      AgentReopenCopy::body(executor.ownerName(), executor.label),
                                      std::string(AgentReopenCopy::field), std::string(AgentReopenCopy::confirm),
                                      AgentReopenCopy::noteLimit, *task.work->completedAt}}};
    }
    // When the blocker is the referent the slot stays empty even if there is a note.
    if (task.blockerIsReferent() || !note) return AgentStateSlotDisplay{AgentStateSlotDisplay::Empty{}};
    return AgentStateSlotDisplay{AgentStateSlotDisplay::Note{*note}};
}

AgentFooterDisplay footer(const AgentTaskProjection& task, const ZonedCalendar& calendar) {
    std::string text = "Reported " + AgentTaskText::dayAndTime(task.lastReportAt, calendar) + " \u00b7 " +
                       task.work->executor.label;
    // The number appears from the second attempt on: attempt 1 adds nothing, attempt 2 adds
    // "Attempt 2" after the executor's label.
    if (task.work->execution.attemptID() && task.work->execution.attemptNumber() >= 2) {
        text += " \u00b7 Attempt " + std::to_string(task.work->execution.attemptNumber());
    }
    return AgentFooterDisplay{std::move(text), AgentTaskText::lastReport(task.lastReportAt, calendar)};
}

}  // namespace

AgentTaskDetailDisplay detail(const AgentTaskProjection& task, bool canReopen, bool canStop,
                              std::optional<Instant> lastSync, Instant asOf, const ZonedCalendar& calendar) {
    AgentTaskDetailDisplay display;
    if (!task.summary.empty()) display.summary = task.summary;
    // A completion time hides the reopen line, so a task finished again after being reopened no
    // longer shows it.
    if (!task.work->completedAt && task.work->reopened) {
        display.reopenLine =
            AgentReopenLineDisplay{reopenedLine(*task.work->reopened, asOf, calendar), task.work->reopened->reason};
    }
    const auto note = task.ownerState.detailNote(lastSync, asOf, calendar);
    display.stateSlot = stateSlot(task, canReopen, note);
    display.stop = stopControl(task, canStop);
    // The caption goes into the spoken sentence alone; `link` doesn't put it in the visible
    // fields.
    if (task.waitingLink) display.waitingOn = link(*task.waitingLink, std::string("Waiting on"));
    display.sections = sections(task);
    display.footer = footer(task, calendar);
    return display;
}

std::vector<AgentDetailSection> sections(const AgentTaskProjection& task) {
    std::vector<AgentDetailSection> list;
    if (!task.tags.empty()) {
        AgentDetailSection::Tagged tagged;
        for (const auto& tag : task.tags) {
            // A row reads the start of a long title; the task it opens holds the whole.
            std::string title = ShownText::elided(tag.sourceTitle.view());
            std::string sentence = tag.sentence();
            // Built before the row takes `title` and `sentence` by move, which may leave both
            // empty.
            std::string spoken = title + ". " + sentence;
            tagged.rows.push_back(AgentTagRowDisplay{tag.id(), tag.sourceTaskID, std::move(title), std::move(sentence),
                                                     std::move(spoken)});
        }
        list.push_back({std::move(tagged)});
    }
    // Attention entries outside the needs-you state are not listed.
    if (task.ownerState.isNeedsYou() && !task.attention.empty()) {
        AgentDetailSection::Requests requests;
        for (const auto& entry : task.attention) {
            requests.rows.push_back(AgentRequestDisplay{entry.id, entry.prompt, entry.action.value});
        }
        list.push_back({std::move(requests)});
    }
    if (task.blocker) {
        AgentBlockedSectionDisplay blocked{task.blocker->kindTitle(), task.blocker->since, std::nullopt,
                                           task.blocker->reason, {}};
        if (task.blocker->waitingOn) {
            // A name from the project's people: drawn in an isolate of its own with its
            // controls visible, and never longer than a name is read.
            blocked.waitingOnPerson = "Waiting on " + IsolatedText::bounded(*task.blocker->waitingOn);
        }
        // The referents go in as separate mentions beside the reason, each with its own caption
        // and spoken form where it names a task.
        for (const auto& target : task.blocker->mentions) blocked.mentions.push_back(mention(target));
        list.push_back({AgentDetailSection::Blocked{std::move(blocked)}});
    }
    // Progress shows as either a result or the latest report, not both; with no progress neither
    // section is added.
    if (const auto progress = task.work->ownerProgress()) {
        if (const auto* result = std::get_if<AgentOwnerProgress::Result>(&progress->value)) {
            list.push_back({AgentDetailSection::Result{result->summary}});
        } else {
            const auto& latest = std::get<AgentOwnerProgress::Latest>(progress->value);
            std::optional<AgentProgressPhaseDisplay> phase;
            // The phase is optional; without one the latest text stands alone.
            if (latest.phase) phase = AgentProgressPhaseDisplay{latest.phase->title, "On " + latest.phase->title,
                                                                latest.phase->status};
            list.push_back({AgentDetailSection::LatestProgress{latest.text, std::move(phase)}});
        }
    }
    if (task.work->plan && !task.work->plan->checkpoints.empty()) {
        AgentDetailSection::Phases phases;
        for (const auto& checkpoint : task.work->plan->checkpoints) {
            const std::string title = statusTitle(checkpoint.status);
            phases.rows.push_back(AgentPhaseRowDisplay{
                checkpoint.id, checkpoint.title, checkpoint.status,
                checkpoint.status == AgentCheckpointStatus::completed ? std::nullopt : std::optional(title),
                checkpoint.title + ", " + title});
        }
        list.push_back({std::move(phases)});
    }
    if (!task.after.empty()) {
        AgentDetailSection::After after;
        // No caption is passed, so the spoken sentence of these links starts with the title.
        for (const auto& entry : task.after) after.links.push_back(link(entry, std::nullopt));
        list.push_back({std::move(after)});
    }
    if (!task.neededBy.empty()) {
        AgentDetailSection::NeededBy neededBy;
        for (const auto& entry : task.neededBy) neededBy.links.push_back(link(entry, std::nullopt));
        list.push_back({std::move(neededBy)});
    }
    if (!task.work->outputs.empty()) {
        AgentDetailSection::Outputs outputs;
        for (const auto& output : task.work->outputs) outputs.rows.push_back(outputRow(output));
        // The absence of outputs is stated only in the Done lane; in other lanes the section is
        // simply left out.
        list.push_back({std::move(outputs)});
    } else if (task.lane == WorkLane::done) {
        list.push_back({AgentDetailSection::NoOutputs{std::string(AgentTaskDetailDisplay::noOutputsText)}});
    }
    if (!task.assumptions.empty()) {
        AgentDetailSection::Assumptions assumptions;
        for (const auto& assumption : task.assumptions) {
            assumptions.rows.push_back(AgentAssumptionRowDisplay{
                assumption.id.rawValue, assumption.title,
                assumption.isBlocking ? assumption.state + " \u00b7 Blocks this task" : assumption.state});
        }
        list.push_back({std::move(assumptions)});
    }
    if (!task.coordination.empty()) {
        AgentDetailSection::AgentMessages messages;
        for (const auto& entry : task.coordination) messages.rows.push_back(messageRow(task, entry));
        list.push_back({std::move(messages)});
    }
    return list;
}

// Three outcomes by what is known: without a title a generic sentence, with a title but no surface
// or status the title as hidden text, and with all three a visible link.
AgentTaskLinkDisplay link(const AgentTaskLink& link, const std::optional<std::string>& caption) {
    if (!link.title) return AgentTaskLinkDisplay{AgentTaskLinkDisplay::Hidden{"A task you can't see"}};
    if (!link.surface || !link.status) return AgentTaskLinkDisplay{AgentTaskLinkDisplay::Hidden{*link.title}};
    std::string spoken;
    // Puts the comma before a part only when something precedes it, so an absent caption leaves no
    // stray separator. Caption "Waiting on", title "Ship", the tasks surface and status "Open"
    // give "Waiting on, Ship, You, Open".
    const auto add = [&spoken](const std::string& part) {
        if (!spoken.empty()) spoken += ", ";
        spoken += part;
    };
    if (caption) add(*caption);
    add(*link.title);
    if (*link.surface == TaskSurfaceKind::tasks) add("You");
    add(*link.status);
    return AgentTaskLinkDisplay{
        AgentTaskLinkDisplay::Visible{link.id, *link.title, *link.surface, *link.status, link.isDone, spoken}};
}

AgentMentionDisplay mention(const AgentMentionTarget& target) {
    if (const auto* task = std::get_if<AgentMentionTarget::Task>(&target.value)) {
        std::optional<std::string> caption;
        if (task->agentLabel) caption = "On " + *task->agentLabel;
        // Must be made before `caption` and the title are placed in the display. With a label
        // "Helper" and title "Ship" it reads "On Helper, Ship"; without a label, just "Ship".
        std::string spoken = caption ? *caption + ", " + task->title : task->title;
        return AgentMentionDisplay{AgentMentionDisplay::Task{caption, task->id, task->title, std::move(spoken)}};
    }
    // A target that isn't a task has nothing to open, so it is shown by its referent text.
    return AgentMentionDisplay{AgentMentionDisplay::Text{target.referent()}};
}

}  // namespace dovede::AgentTaskDetailPresentation
