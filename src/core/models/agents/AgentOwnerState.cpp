/*
 * Works out the single state a task's owner sees, then words it. `derive` tests the conditions in
 * order of precedence and returns the first that holds, so the order of its tests is the rule for
 * which state wins. The state carries the details its wording needs, such as a prompt, a reason or
 * a summary, and `word`, `referent`, `tone` and `detailNote` read them back without looking at the
 * work again. Times are handled in two ways: `span` and `window` word lengths of time, while `day`
 * words a moment relative to the viewer's calendar.
 */
#include "core/models/agents/AgentOwnerState.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/support/types/Overloaded.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {

namespace {

using State = AgentOwnerState;

std::optional<std::string> textOf(const std::optional<SharedText>& text) {
    if (!text) return std::nullopt;
    return text->str();
}

// Returns the prompt as written, untrimmed; blankness only decides whether it is skipped.
std::optional<std::string> firstPromptWithText(const std::vector<std::string>& prompts) {
    for (const auto& prompt : prompts) {
        if (!text::isBlank(prompt)) return prompt;
    }
    return std::nullopt;
}

// Whether a reopen has not been picked up again by an attempt.
bool isAwaitingPickUp(const AgentWorkState& work) {
    // A completed task is never awaiting pick-up, even if it still carries a reopen.
    if (work.completedAt || !work.reopened) return false;
    if (std::holds_alternative<AgentExecution::NotStarted>(work.execution.value)) return true;
    const auto* finished = std::get_if<AgentExecution::Finished>(&work.execution.value);
    // An attempt opened before the reopen belongs to the earlier round of work. One opened at the
    // same instant or later counts as having picked the task up, and so does one still running,
    // which is not `Finished`.
    return finished != nullptr && finished->openedAt < work.reopened->at;
}

std::string upperFirst(std::string_view text) {
    if (text.empty()) return {};
    // Takes a whole grapheme rather than a byte, so an accented or combined first letter is not
    // split. The rest is cut by the original's byte length, because the uppercase form may be
    // longer or shorter.
    const std::string first = text::firstGrapheme(text);
    return text::uppercased(first) + std::string(text.substr(first.size()));
}

std::string staleSentence(const State::Stale& stale, std::optional<Instant> reportsKnownAt, Instant now) {
    std::string promise;
    if (stale.promisedWithinMinutes) {
        promise = "It said it would report within " + State::window(*stale.promisedWithinMinutes) + ". ";
    }
    std::optional<std::string> silence;
    // Silence is measured up to when reports were last known, not up to now, since nothing is
    // known of the time after that. With a last report at 10:00 and reports known at 13:30, it
    // reads "3 hours" even if now is 18:00. A negative span gives no text and leads to the "No
    // recent report" wording.
    if (reportsKnownAt) silence = State::span(reportsKnownAt->secondsSince(stale.lastReportedAt));
    std::string sentence;
    if (silence) {
        sentence = "No report for " + *silence;
        // Once the known reports are themselves older than the allowance, the sentence says that
        // the silence was counted up to the last update.
        if (now.secondsSince(*reportsKnownAt) > State::updateLagAllowance) sentence += " before the last update";
        sentence += ". " + promise;
    } else {
        sentence = "No recent report. " + promise;
    }
    return sentence + "Dovede shows what the agent last reported. It can\u2019t tell whether the chat is still running.";
}

}  // namespace

AgentOwnerState AgentOwnerState::derive(WorkLane lane, const AgentWorkState& work,
                                        const std::vector<std::string>& prompts, const Blockage& blockage,
                                        std::optional<Instant> reportsKnownAt,
                                        const std::optional<AgentWaitingTarget>& waitingOn) {
    // Any prompt puts the task in this state, even if all of them are blank; the state then simply
    // has no prompt text. It comes first, so a prompt also outranks a blocker and the Done lane.
    if (!prompts.empty()) return {NeedsYou{firstPromptWithText(prompts)}};
    if (const auto* blocked = std::get_if<Blockage::IsBlocked>(&blockage.value)) return {Blocked{blocked->reason}};
    // Tested before the claim and the attempt, so a task in the Done lane reads as done even if
    // its last attempt failed or it was released.
    if (lane == WorkLane::done) return {Done{work.completedAt}};
    const AgentClaim claim = work.claim();
    if (const auto* unclaimed = std::get_if<AgentClaim::Unclaimed>(&claim.value)) {
        return {Available{unclaimed->how, work.executor.ownerName(), work.execution.finishSummary()}};
    }
    // Must come before the outcome tests: an attempt that failed at 9:00 and was followed by a
    // reopen at 10:00 should read as reopened, not failed, provided it was opened before 10:00.
    if (isAwaitingPickUp(work)) return {Reopened{}};
    // Only failure and cancellation are states of their own. A finished attempt with another
    // outcome goes on to the activity, then to queued or idle.
    if (const auto* finished = std::get_if<AgentExecution::Finished>(&work.execution.value)) {
        if (finished->outcome == AgentAttemptOutcome::failed) return {Failed{finished->summary}};
        if (finished->outcome == AgentAttemptOutcome::cancelled) return {Cancelled{finished->summary}};
    }
    // Only a running attempt can go stale, and only when it is known how recent the reports are.
    // This precedes the activity, so an agent that said "testing" and then fell silent is not
    // shown as still testing. With a promise of 30 minutes the window is 1800 seconds, and a
    // silence of exactly 1800 already counts.
    if (work.execution.isRunning() && reportsKnownAt) {
        const Instant last = lastOwnReport(work);
        const double silent = reportsKnownAt->secondsSince(last);
        if (!std::isnan(silent) && silent >= reportWindow(work)) return {Stale{last, work.reportWithinMinutes}};
    }
    if (work.activity) {
        AgentOwnerState state = activityState(*work.activity);
        // `activityState` sees only the word, so what the task waits on is filled in here.
        if (auto* waiting = std::get_if<Waiting>(&state.value)) waiting->on = waitingOn;
        return state;
    }
    if (work.execution.isRunning()) return {Started{}};
    // With no activity and nothing running, the lane alone separates work not yet begun from work
    // at rest.
    return lane == WorkLane::backlog ? AgentOwnerState{Queued{}} : AgentOwnerState{Idle{}};
}

AgentOwnerState AgentOwnerState::activityState(std::string_view activity) {
    // Agents report plain ASCII words almost always; those are lowered without ICU.
    const bool ascii = std::all_of(activity.begin(), activity.end(), [](char c) { return (c & 0x80) == 0; });
    std::string lowered;
    if (ascii) {
        lowered.assign(activity);
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
        lowered = text::lowercased(activity);
    }
    if (lowered == "waiting") return {Waiting{}};
    if (lowered == "working") return {Working{}};
    if (lowered == "testing") return {Testing{}};
    if (lowered == "deploying") return {Deploying{}};
    if (lowered == "planning") return {Planning{}};
    // Keeps the reported spelling rather than the lowered copy; `word` raises only its first
    // letter, so "code Review" reads "Code Review".
    return {OtherActivity{std::string(activity)}};
}

Instant AgentOwnerState::lastOwnReport(const AgentWorkState& work) {
    // A session may report without the work itself being reported on, so the later of the two
    // times counts as the last sign of the agent.
    if (work.session && work.session->reportedAt > work.lastReportedAt) return work.session->reportedAt;
    return work.lastReportedAt;
}

double AgentOwnerState::reportWindow(const AgentWorkState& work) {
    return work.reportWithinMinutes ? static_cast<double>(*work.reportWithinMinutes) * 60.0 : staleAfter;
}

std::string AgentOwnerState::window(std::int64_t minutes) {
    // Hours are used only when they are exact: 90 stays "90 minutes", while 120 becomes "2 hours".
    if (minutes % 60 != 0) return std::to_string(minutes) + " minutes";
    if (minutes == 60) return "1 hour";
    return std::to_string(minutes / 60) + " hours";
}

std::optional<std::string> AgentOwnerState::span(double seconds) {
    if (std::isnan(seconds) || std::isinf(seconds) || seconds < 0) return std::nullopt;
    // Rounds down, so 5400 seconds is "1 hour".
    const auto hours = static_cast<std::int64_t>(std::trunc(seconds / 3600.0));
    if (hours == 0) return "less than an hour";
    if (hours == 1) return "1 hour";
    // Hours run up to 47; from 48 the count is in whole days, also rounded down, so 71 hours reads
    // "2 days".
    if (hours < 48) return std::to_string(hours) + " hours";
    return std::to_string(hours / 24) + " days";
}

AgentOwnerState::DayWord AgentOwnerState::dayWord(Instant of, Instant now, const ZonedCalendar& calendar) {
    if (calendar.isSameDay(of, now)) return DayWord::today;
    // Compares calendar days in the viewer's zone, not elapsed hours: at 00:10, a time of 23:50
    // twenty minutes earlier is yesterday. If the calendar can't give the day before, the date is
    // written out.
    const auto dayBefore = calendar.addingDays(now, -1);
    if (!dayBefore) return DayWord::writtenOut;
    return calendar.isSameDay(of, *dayBefore) ? DayWord::yesterday : DayWord::writtenOut;
}

std::string AgentOwnerState::day(Instant of, Instant now, const ZonedCalendar& calendar) {
    switch (dayWord(of, now, calendar)) {
        case DayWord::today: return "today at " + calendar.formatShortTime(of, ZonedCalendar::DateStyle::none);
        case DayWord::yesterday:
            return "yesterday at " + calendar.formatShortTime(of, ZonedCalendar::DateStyle::none);
        case DayWord::writtenOut: break;
    }
    // Everything else, including a day after today, is shown with its date.
    return calendar.formatShortTime(of, ZonedCalendar::DateStyle::medium);
}

std::string AgentOwnerState::word() const {
    return std::visit(Overloaded{
                          [](const NeedsYou&) -> std::string { return "Needs you"; },
                          [](const Blocked&) -> std::string { return "Blocked"; },
                          [](const Done&) -> std::string { return "Done"; },
                          [](const Available&) -> std::string { return "Available"; },
                          [](const Reopened&) -> std::string { return "Reopened"; },
                          [](const Failed&) -> std::string { return "Failed"; },
                          [](const Cancelled&) -> std::string { return "Cancelled"; },
                          [](const Stale&) -> std::string { return "Stale"; },
                          [](const Waiting&) -> std::string { return "Waiting"; },
                          [](const Working&) -> std::string { return "Working"; },
                          [](const Testing&) -> std::string { return "Testing"; },
                          [](const Deploying&) -> std::string { return "Deploying"; },
                          [](const Planning&) -> std::string { return "Planning"; },
                          [](const OtherActivity& other) { return upperFirst(other.activity); },
                          [](const Started&) -> std::string { return "Started"; },
                          [](const Queued&) -> std::string { return "Queued"; },
                          [](const Idle&) -> std::string { return "Idle"; },
                      },
                      value);
}

std::optional<std::string> AgentOwnerState::headingWord() const {
    if (!showsOnCard()) return std::nullopt;
    return word();
}

// The short text beside the state word. States without a detail to name, and those whose detail is
// absent, return nothing.
std::optional<std::string> AgentOwnerState::referent() const {
    if (const auto* needsYou = getIf<NeedsYou>()) return needsYou->prompt;
    if (const auto* blocked = getIf<Blocked>()) return textOf(blocked->reason);
    if (const auto* failed = getIf<Failed>()) return failed->summary;
    if (const auto* cancelled = getIf<Cancelled>()) return cancelled->summary;
    if (const auto* waiting = getIf<Waiting>()) {
        if (!waiting->on) return std::nullopt;
        return waiting->on->referent();
    }
    if (const auto* available = getIf<Available>()) {
        if (!available->how) return std::nullopt;
        // The agent's name appears only where the agent acted; what the owner did is addressed to
        // "you".
        switch (*available->how) {
            case AgentUnclaimed::How::agentCreated: return "Created by " + available->agent;
            case AgentUnclaimed::How::ownerCreated: return std::string("Added by you");
            case AgentUnclaimed::How::agentReleased: return "Released by " + available->agent;
            case AgentUnclaimed::How::ownerStopped: return std::string("Stopped by you");
        }
    }
    return std::nullopt;
}

// The last handler is generic and catches each state not listed by name. A new state therefore
// compiles here as `active` unless it is given its own line, whereas `word` refuses to compile
// without one.
AgentOwnerTone AgentOwnerState::tone() const {
    return std::visit(Overloaded{
                          [](const NeedsYou&) { return AgentOwnerTone::attention; },
                          [](const Blocked&) { return AgentOwnerTone::critical; },
                          [](const Done&) { return AgentOwnerTone::positive; },
                          [](const Available&) { return AgentOwnerTone::neutral; },
                          [](const Reopened&) { return AgentOwnerTone::neutral; },
                          [](const Failed&) { return AgentOwnerTone::critical; },
                          [](const Cancelled&) { return AgentOwnerTone::critical; },
                          [](const Stale&) { return AgentOwnerTone::attention; },
                          [](const Waiting&) { return AgentOwnerTone::waiting; },
                          [](const OtherActivity&) { return AgentOwnerTone::neutral; },
                          [](const Queued&) { return AgentOwnerTone::quiet; },
                          [](const Idle&) { return AgentOwnerTone::quiet; },
                          // working, testing, deploying, planning, started
                          [](const auto&) { return AgentOwnerTone::active; },
                      },
                      value);
}

// The longer text for the detail view. Blocked, failed and cancelled reuse what `referent` gives;
// done and stale have a note here though they have no referent.
std::optional<std::string> AgentOwnerState::detailNote(std::optional<Instant> reportsKnownAt, Instant now,
                                                       const ZonedCalendar& calendar) const {
    if (const auto* blocked = getIf<Blocked>()) return textOf(blocked->reason);
    if (const auto* failed = getIf<Failed>()) return failed->summary;
    if (const auto* cancelled = getIf<Cancelled>()) return cancelled->summary;
    if (const auto* done = getIf<Done>()) {
        if (!done->completedAt) return std::nullopt;
        return "Marked done " + day(*done->completedAt, now, calendar) + ".";
    }
    // `reportsKnownAt` should be the value `derive` was given, or the silence described may not
    // match the one that made the state stale.
    if (const auto* stale = getIf<Stale>()) return staleSentence(*stale, reportsKnownAt, now);
    if (const auto* waiting = getIf<Waiting>()) {
        if (!waiting->on) return std::nullopt;
        // Of the waiting targets, only a free note and a hidden task are written out here; for
        // others the note is absent, though `referent` may still name the target.
        if (const auto* note = std::get_if<AgentWaitingTarget::Note>(&waiting->on->value)) return note->text;
        if (std::holds_alternative<AgentWaitingTarget::HiddenTask>(waiting->on->value)) {
            return std::string("Waiting on another task.");
        }
        return std::nullopt;
    }
    if (const auto* available = getIf<Available>()) {
        if (!available->how) return std::nullopt;
        const std::string& agent = available->agent;
        switch (*available->how) {
            case AgentUnclaimed::How::agentCreated:
                return agent + " created this for whichever of your agents is free. It hasn\u2019t been started.";
            case AgentUnclaimed::How::ownerCreated:
                return std::string("You added this for whichever of your agents is free. It hasn\u2019t been started.");
            case AgentUnclaimed::How::agentReleased:
                // A release carries its reason in the attempt's finish summary, which may be
                // absent.
                return available->summary ? agent + " let this go: " + *available->summary : agent + " let this go.";
            case AgentUnclaimed::How::ownerStopped: return "You stopped " + agent + "\u2019s attempt.";
        }
    }
    return std::nullopt;
}

// Stands apart from the state, so a reopen can be mentioned whatever state the task has since
// moved to.
std::string reopenedLine(const AgentReopened& reopened, Instant now, const ZonedCalendar& calendar) {
    return "Reopened " + AgentOwnerState::day(reopened.at, now, calendar) + ".";
}

}  // namespace dovede
