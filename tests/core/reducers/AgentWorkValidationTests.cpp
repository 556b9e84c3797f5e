/*
 * Checks AgentWorkState::validated on records that are edited directly, so it can build states no
 * change would produce. Each table row takes a new fixture, edits it in place, and names the
 * expected error, or std::nullopt when the record must pass. Limits are usually tested in pairs,
 * with the last accepted value next to the first refused one. Some rows break two rules at once,
 * because validated returns a single error and the order of its checks is therefore part of what
 * is tested. Rows meant to test one rule must keep the related fields consistent, or an earlier
 * check would answer instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "support/AgentFixtures.hpp"

namespace dovede {
namespace agent_work_validation_tests {

namespace agent = testing::agent;
using agent::at;
using agent::repeated;
using State = AgentWorkState;

// In UTF-8 this takes 4 + 3 + 4 = 11 bytes. The row with 255 copies thus holds 2805 bytes and 765
// scalars and still passes a limit of 255, which shows that the limit counts characters as a
// reader sees them.
const std::string emoji = "\U0001F469\u200D\U0001F4BB";  // one character of three scalars

// Turns the result around: a valid record gives std::nullopt and an invalid one the text of its
// error, so a table row can state either outcome in one field.
std::optional<std::string> failureOf(const State& state) {
    auto result = state.validated();
    if (result) return std::nullopt;
    return result.error().description();
}

struct Row {
    const char* name;
    // A function and not a record, so that each row starts from its own copy and no edit leaks
    // into the next row.
    std::function<State()> base;
    std::function<void(State&)> change;
    // std::nullopt means that the edited record must be valid.
    std::optional<std::string> failure;
};

void check(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        // Adds the row's name to a failure message. The expectation is not fatal, so the remaining
        // rows still run after a mismatch.
        SCOPED_TRACE(row.name);
        State state = row.base();
        row.change(state);
        EXPECT_EQ(failureOf(state), row.failure);
    }
}

// These hold the fixture functions themselves, without calling them. A row stores one as its base,
// and check calls it.
const auto running = agent::runningState;
const auto completed = agent::completedState;

// The ids are numbered from 0 and all differ, so a long list breaks the limit on the count and not
// the rule against equal ids.
std::vector<AgentCoordinationRequest> requests(int count) {
    std::vector<AgentCoordinationRequest> out;
    for (int i = 0; i < count; ++i) out.push_back(agent::request(at(5), "rev", agent::requestIDNumber(i)));
    return out;
}

// Gives distinct ids o0, o1 and so on. Rows that need a clash copy one id over another afterwards.
std::vector<AgentOutput> outputs(int count) {
    std::vector<AgentOutput> out;
    for (int i = 0; i < count; ++i) out.push_back(agent::webOutput("o" + std::to_string(i)));
    return out;
}

// The title is filled in because a blank one is refused; with distinct ids as well, only the
// number of checkpoints is left to test.
std::vector<AgentCheckpoint> checkpoints(int count) {
    std::vector<AgentCheckpoint> out;
    for (int i = 0; i < count; ++i) out.push_back({"c" + std::to_string(i), "Step", AgentCheckpointStatus::pending});
    return out;
}

// The tables build on these two records. If this test fails, mismatches in the tables may come
// from the fixture and not from the edit, so look here first.
TEST(AgentWorkValidation, TheFixturesAreValid) {
    EXPECT_EQ(failureOf(running()), std::nullopt);
    EXPECT_EQ(failureOf(completed()), std::nullopt);
}

TEST(AgentWorkValidation, SessionRequestsExecutorAndRevision) {
    // Ids and labels take up to 255 characters, a provider 64 and a revision 512. Blank text is
    // refused in the label and the revision, and blank covers line breaks and tabs as well as
    // spaces. An empty list of requests is valid, and so is a provider of any wording.
    check({
        {"invalid session comes first", running, [](State& s) {
             // Session and executor are both broken, and the session is reported, so it is checked
             // before the executor.
             s.session->id = "x";
             s.executor.id = "";
         }, "invalidValue:session"},
        {"100 requests", running, [](State& s) { s.requests = requests(100); }, std::nullopt},
        {"101 requests", running, [](State& s) { s.requests = requests(101); }, "invalidValue:requests"},
        {"equal request ids before their own rules", running, [](State& s) {
             // The request is invalid on its own because of the empty prompt and is then listed
             // twice. The error names the list, "requests", and not the single "request", so equal
             // ids are looked for before each request is checked.
             auto r = agent::request();
             r.prompt = "";
             s.requests = std::vector{r, r};
         }, "invalidValue:requests"},
        {"a request's own rule", running, [](State& s) { s.requests->front().prompt = " "; },
         "invalidValue:request"},
        {"empty request list", running, [](State& s) { s.requests->clear(); }, std::nullopt},
        {"executor id of 255 characters", running, [](State& s) { s.executor.id = repeated(emoji, 255); },
         std::nullopt},
        {"executor id of 256", running, [](State& s) { s.executor.id = std::string(256, 'a'); },
         "invalidValue:executorID"},
        {"executor label of 255", running, [](State& s) { s.executor.label = std::string(255, 'a'); }, std::nullopt},
        {"executor label of 256", running, [](State& s) { s.executor.label = std::string(256, 'a'); },
         "invalidValue:executorLabel"},
        {"blank executor label", running, [](State& s) { s.executor.label = " \n\t"; },
         "invalidValue:executorLabel"},
        {"provider of 64, any wording", running, [](State& s) { s.executor.provider = std::string(64, 'z'); },
         std::nullopt},
        {"provider of 65", running, [](State& s) { s.executor.provider = std::string(65, 'z'); },
         "invalidValue:executorProvider"},
        {"empty provider", running, [](State& s) { s.executor.provider = ""; }, "invalidValue:executorProvider"},
        {"revision of 512", running, [](State& s) { s.revision = std::string(512, 'r'); }, std::nullopt},
        {"revision of 513", running, [](State& s) { s.revision = std::string(513, 'r'); }, "invalidValue:revision"},
        {"blank revision", running, [](State& s) { s.revision = "\n"; }, "invalidValue:revision"},
    });
}

// Times must be ordered: completion no later than the semantic stamp, and that no later than the
// last report, with equality allowed. The attempt history must agree with the execution: as many
// used ids as the attempt's number, no id repeated, and the current id last.
TEST(AgentWorkValidation, TimesAndAttempts) {
    check({
        {"semantic equal to last report", running, [](State& s) { s.semanticUpdatedAt = s.lastReportedAt; },
         std::nullopt},
        {"semantic after last report", running, [](State& s) { s.semanticUpdatedAt = at(31); }, "invalidValue:time"},
        {"completed after semantic", completed, [](State& s) { s.completedAt = at(21); }, "invalidValue:time"},
        {"not started with used ids", running, [](State& s) {
             // Replaces the running base with a completed record. Completion is cleared and the
             // hand-off set to attempt 0, so the leftover used ids are the only thing that
             // contradicts a task that has not started.
             s = agent::completedState();
             s.execution = AgentExecution::notStarted();
             s.completedAt.reset();
             s.completionSummary.reset();
             s.handoff->attemptNumber = 0;
         }, "invalidValue:attemptHistory"},
        {"not started without used ids", running, [](State& s) {
             s = agent::completedState();
             s.execution = AgentExecution::notStarted();
             // The same record as in the row before, but with the used ids cleared as well, which
             // makes it valid.
             s.usedAttemptIDs.clear();
             s.completedAt.reset();
             s.completionSummary.reset();
             // A hand-off may not belong to an attempt above the current one. Before any attempt
             // that leaves only 0.
             s.handoff->attemptNumber = 0;
         }, std::nullopt},
        {"attempt 3 with two ids", running, [](State& s) {
             // The last id matches the running attempt, so only the count is wrong: two ids
             // against attempt number 3.
             s.usedAttemptIDs = {"a0", "a1"};
             s.execution = AgentExecution::running("a1", 3, at(10));
         }, "invalidValue:attemptHistory"},
        {"last id differs", running, [](State& s) { s.usedAttemptIDs = {"a0"}; }, "invalidValue:attemptHistory"},
        {"repeated id", running, [](State& s) {
             // Two ids for attempt 2 with the current one last satisfies the other history rules,
             // so the repetition alone is refused.
             s.usedAttemptIDs = {"a1", "a1"};
             s.execution = AgentExecution::running("a1", 2, at(10));
         }, "invalidValue:attemptHistory"},
        {"attempt numbered 0 without ids", running, [](State& s) {
             // Zero ids and attempt number 0 agree in count, yet a running attempt must have its
             // id in the list, so the record is still refused.
             s.usedAttemptIDs.clear();
             s.execution = AgentExecution::running("a1", 0, at(10));
         }, "invalidValue:attemptHistory"},
        {"attempt id of 255", running, [](State& s) {
             // The long id goes into both the history and the execution. If it were changed in one
             // place only, the history rule would fail before the length mattered.
             s.usedAttemptIDs = {std::string(255, 'a')};
             s.execution = AgentExecution::running(std::string(255, 'a'), 1, at(10));
         }, std::nullopt},
        {"attempt id of 256", running, [](State& s) {
             s.usedAttemptIDs = {std::string(256, 'a')};
             s.execution = AgentExecution::running(std::string(256, 'a'), 1, at(10));
         }, "invalidValue:attemptID"},
        {"opened after semantic", running, [](State& s) {
             // The running fixture's semantic stamp lies before 21 s, so this attempt would open
             // after the last change of content.
             s.execution = AgentExecution::running("a1", 1, at(21));
         }, "invalidValue:execution"},
        {"completed while running", completed, [](State& s) {
             // The base has a completion time, which may not stand beside a running attempt. The
             // fold refuses the same combination as completionWhileRunning.
             s.execution = AgentExecution::running("a1", 1, at(10));
         }, "invalidValue:execution"},
        {"ended before opened", completed, [](State& s) {
             // An attempt that opens at 10 s and ends at 9 s. Ending after the task's completion
             // is refused too, as the row with a completion at 11 s shows.
             s.execution = AgentExecution::finished("a1", 1, at(10), at(9), AgentAttemptOutcome::failed, std::nullopt);
         }, "invalidValue:execution"},
        {"completed before the attempt ended", completed, [](State& s) { s.completedAt = at(11); },
         "invalidValue:execution"},
        {"finish summary of 2000", completed, [](State& s) {
             // The times of 10 s and 12 s respect the order of the record, so the length of the
             // summary decides: 2000 characters pass and 2001 do not.
             s.execution = AgentExecution::finished("a1", 1, at(10), at(12), AgentAttemptOutcome::failed,
                                                    std::string(2000, 's'));
         }, std::nullopt},
        {"finish summary of 2001", completed, [](State& s) {
             s.execution = AgentExecution::finished("a1", 1, at(10), at(12), AgentAttemptOutcome::failed,
                                                    std::string(2001, 's'));
         }, "invalidValue:finishSummary"},
        {"blank finish summary", completed, [](State& s) {
             s.execution = AgentExecution::finished("a1", 1, at(10), at(12), AgentAttemptOutcome::failed, " ");
         }, "invalidValue:finishSummary"},
    });
}

TEST(AgentWorkValidation, ActivityIntervalAndWaitingOn) {
    // The interval may run from 15 to 1440 minutes, both ends included. An activity or an interval
    // without a running attempt gives noRunningAttempt, even when its value would be acceptable
    // otherwise.
    check({
        {"activity of 100", running, [](State& s) { s.activity = std::string(100, 'a'); }, std::nullopt},
        {"activity of 101", running, [](State& s) { s.activity = std::string(101, 'a'); }, "invalidValue:activity"},
        {"blank activity", running, [](State& s) { s.activity = "  "; }, "invalidValue:activity"},
        {"activity on a finished attempt", completed, [](State& s) { s.activity = "working"; }, "noRunningAttempt"},
        {"interval of 15", running, [](State& s) { s.reportWithinMinutes = 15; }, std::nullopt},
        {"interval of 1440", running, [](State& s) { s.reportWithinMinutes = 1440; }, std::nullopt},
        {"interval of 14", running, [](State& s) { s.reportWithinMinutes = 14; }, "invalidValue:reportWithinMinutes"},
        {"interval of 1441", running, [](State& s) { s.reportWithinMinutes = 1441; },
         "invalidValue:reportWithinMinutes"},
        {"interval without a running attempt", completed, [](State& s) { s.reportWithinMinutes = 30; },
         "noRunningAttempt"},
        {"waiting on a task", running, [](State& s) {
             // Activity and waitingOn are set together in these rows, because anything but
             // "waiting" would be refused first for the activity. Then the value itself is tested:
             // a task id of up to 255 characters or a note of up to 200.
             s.activity = "waiting";
             s.waitingOn = AgentWaitingOn::task(std::string(255, 't'));
         }, std::nullopt},
        {"waiting on a task id of 256", running, [](State& s) {
             s.activity = "waiting";
             s.waitingOn = AgentWaitingOn::task(std::string(256, 't'));
         }, "invalidValue:waitingOnTaskID"},
        {"waiting on a note of 200", running, [](State& s) {
             s.activity = "waiting";
             s.waitingOn = AgentWaitingOn::withNote(std::string(200, 'n'));
         }, std::nullopt},
        {"waiting on a note of 201", running, [](State& s) {
             s.activity = "waiting";
             s.waitingOn = AgentWaitingOn::withNote(std::string(201, 'n'));
         }, "invalidValue:waitingOnNote"},
        {"waiting on a blank note", running, [](State& s) {
             s.activity = "waiting";
             s.waitingOn = AgentWaitingOn::withNote("   ");
         }, "invalidValue:waitingOnNote"},
        {"waiting on both", running, [](State& s) {
             s.activity = "waiting";
             // Naming both a task and a note is refused, as is naming neither: exactly one of the
             // two must be given.
             s.waitingOn = AgentWaitingOn{"work.b", "note"};
         }, "invalidValue:waitingOn"},
        {"waiting on neither", running, [](State& s) {
             s.activity = "waiting";
             // With the activity "waiting" the empty value itself is at fault. The next row leaves
             // the fixture's activity in place with the same empty value and gets
             // waitingOnActivity, so the activity is checked first.
             s.waitingOn = AgentWaitingOn{};
         }, "invalidValue:waitingOn"},
        {"waiting on while working", running, [](State& s) { s.waitingOn = AgentWaitingOn{}; },
         "invalidValue:waitingOnActivity"},
        {"waiting spelled with a capital", running, [](State& s) {
             // The comparison is exact, so "Waiting" with a capital does not count as "waiting".
             s.activity = "Waiting";
             s.waitingOn = AgentWaitingOn::task("work.b");
         }, "invalidValue:waitingOnActivity"},
        {"waiting on without activity", running, [](State& s) {
             // A record without any activity is treated like one with a different activity.
             s.activity.reset();
             s.waitingOn = AgentWaitingOn::task("work.b");
         }, "invalidValue:waitingOnActivity"},
    });
}

TEST(AgentWorkValidation, ClaimCompletionAndReopening) {
    // A task may be unclaimed only while it is neither running nor completed, but a value flagged
    // as malformed escapes this rule even on a running attempt. A reopening may not stand beside a
    // completion or lie after the semantic stamp. Its reason must not be blank, and a zero-width
    // space counts as blank there, while " why " passes with its outer spaces. A completion
    // summary needs a completion and has 1 to 2000 characters that are not all blank.
    check({
        {"unclaimed while running", running, [](State& s) { s.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::agentReleased); },
         "invalidValue:unclaimed"},
        {"malformed unclaimed is not tested", running, [](State& s) { s.unclaimed = AgentUnclaimed{std::nullopt, true}; },
         std::nullopt},
        {"unclaimed beside a completion", completed, [](State& s) { s.unclaimed = AgentUnclaimed{}; },
         "invalidValue:unclaimed"},
        {"unclaimed after a finished attempt", completed, [](State& s) {
             // Once the completion is cleared, the fixture is a finished, open task. The wording
             // "anything" passes, so the text is not held to a fixed set of values.
             s.completedAt.reset();
             s.completionSummary.reset();
             s.unclaimed = AgentUnclaimed{"anything", false};
         }, std::nullopt},
        {"reopened beside a completion", completed, [](State& s) { s.reopened = AgentReopened{at(19), std::nullopt}; },
         "invalidValue:reopened"},
        {"reopened after semantic", running, [](State& s) { s.reopened = AgentReopened{at(21), std::nullopt}; },
         "invalidValue:reopened"},
        {"reopened with a blank reason", running, [](State& s) { s.reopened = AgentReopened{at(20), " \u200B"}; },
         "invalidValue:reopened"},
        {"reopened with a reason", running, [](State& s) { s.reopened = AgentReopened{at(20), " why "}; },
         std::nullopt},
        {"completion summary of 2000", completed, [](State& s) { s.completionSummary = std::string(2000, 'c'); },
         std::nullopt},
        {"completion summary of 2001", completed, [](State& s) { s.completionSummary = std::string(2001, 'c'); },
         "invalidValue:completionSummary"},
        {"blank completion summary", completed, [](State& s) { s.completionSummary = "\n"; },
         "invalidValue:completionSummary"},
        {"completion summary while open", running, [](State& s) { s.completionSummary = "Done"; },
         "invalidValue:completionSummary"},
    });
}

TEST(AgentWorkValidation, PlanProgressAndOutputs) {
    // Blank text is refused in titles, ids and kinds but accepted as a plan summary, even as 2000
    // spaces. Progress may point to a checkpoint that the plan does not have, but a checkpoint
    // without any progress text is refused. Equal ids in a list give the same error as a list that
    // is too long.
    check({
        {"empty plan summary and 50 checkpoints", running, [](State& s) {
             // Tests two lower and upper edges in one record: no text in the summary and the full
             // 50 checkpoints.
             s.plan = AgentPlan{"", checkpoints(50), AgentCheckpointCoverage::partial};
         }, std::nullopt},
        {"51 checkpoints", running, [](State& s) { s.plan->checkpoints = checkpoints(51); },
         "invalidValue:checkpoints"},
        {"plan summary of 2001 before the checkpoints", running, [](State& s) {
             // The summary is one character too long and the list one checkpoint too long. The
             // plan error is expected, so the summary is checked first.
             s.plan = AgentPlan{std::string(2001, 'p'), checkpoints(51), AgentCheckpointCoverage::partial};
         }, "invalidValue:plan"},
        {"plan summary of 2000 blank characters", running, [](State& s) { s.plan->summary = std::string(2000, ' '); },
         std::nullopt},
        {"equal checkpoint ids before their own rules", running, [](State& s) {
             // Both checkpoints also have an empty title. The list error is expected, so equal ids
             // are found before any checkpoint is checked on its own.
             s.plan->checkpoints = {{"c", "", AgentCheckpointStatus::pending}, {"c", "", AgentCheckpointStatus::pending}};
         }, "invalidValue:checkpoints"},
        {"checkpoint id of 256", running, [](State& s) { s.plan->checkpoints[0].id = std::string(256, 'c'); },
         "invalidValue:checkpointID"},
        {"blank checkpoint id and title", running, [](State& s) {
             // Within one checkpoint the id is checked before the title.
             s.plan->checkpoints[0].id = " ";
             s.plan->checkpoints[0].title = " ";
         }, "invalidValue:checkpointID"},
        {"blank checkpoint title", running, [](State& s) { s.plan->checkpoints[0].title = " "; },
         "invalidValue:checkpointTitle"},
        {"checkpoint title of 255", running, [](State& s) { s.plan->checkpoints[0].title = std::string(255, 't'); },
         std::nullopt},
        {"progress of 2000", running, [](State& s) { s.latestProgress = std::string(2000, 'p'); }, std::nullopt},
        {"progress of 2001", running, [](State& s) { s.latestProgress = std::string(2001, 'p'); },
         "invalidValue:progress"},
        {"progress checkpoint of 256", running, [](State& s) { s.latestProgressCheckpointID = std::string(256, 'c'); },
         "invalidValue:checkpointID"},
        {"progress checkpoint without progress", running, [](State& s) { s.latestProgress.reset(); },
         "invalidValue:progressCheckpoint"},
        {"progress checkpoint not in the plan", running, [](State& s) { s.latestProgressCheckpointID = "zz"; },
         std::nullopt},
        {"100 outputs", running, [](State& s) { s.outputs = outputs(100); }, std::nullopt},
        {"101 outputs", running, [](State& s) { s.outputs = outputs(101); }, "invalidValue:outputs"},
        {"equal output ids", running, [](State& s) { s.outputs[1].id = "o1"; }, "invalidValue:outputs"},
        // Short lists are compared pair by pair, long ones sorted: equal ids far apart in both.
        {"equal first and last of 16 outputs", running, [](State& s) {
             // The ids run from o0 to o15, and then the last one becomes o0 too. The equal pair
             // sits at indexes 0 and 15, so comparing only neighbours in their given order would
             // miss it.
             s.outputs = outputs(16);
             s.outputs.back().id = s.outputs.front().id;
         }, "invalidValue:outputs"},
        {"equal first and last of 17 outputs", running, [](State& s) {
             // One more output than the row before, with the equal ids at indexes 0 and 16, so
             // that the other way of comparing is covered too.
             s.outputs = outputs(17);
             s.outputs.back().id = s.outputs.front().id;
         }, "invalidValue:outputs"},
        {"equal first and last of 17 checkpoints", running, [](State& s) {
             // Repeats the case of the long list for checkpoints, where c0 and the renamed c16
             // clash.
             s.plan->checkpoints = checkpoints(17);
             s.plan->checkpoints.back().id = s.plan->checkpoints.front().id;
         }, "invalidValue:checkpoints"},
        {"output id of 256", running, [](State& s) { s.outputs[0].id = std::string(256, 'o'); },
         "invalidValue:outputID"},
        {"blank output title", running, [](State& s) { s.outputs[0].title = ""; }, "invalidValue:outputTitle"},
        {"output kind of 100", running, [](State& s) { s.outputs[0].kind = std::string(100, 'k'); }, std::nullopt},
        {"output kind of 101", running, [](State& s) { s.outputs[0].kind = std::string(101, 'k'); },
         "invalidValue:outputKind"},
        {"output kind of spaces", running, [](State& s) { s.outputs[0].kind = "   "; }, "invalidValue:outputKind"},
        {"attachment id of 255", running, [](State& s) {
             // Attachment ids have the usual limit of 255 characters, while web addresses have a
             // much larger one of 4096.
             s.outputs[1].locator = AgentOutputLocator::attachment(std::string(255, 'a'));
         }, std::nullopt},
        {"attachment id of 256", running, [](State& s) {
             s.outputs[1].locator = AgentOutputLocator::attachment(std::string(256, 'a'));
         }, "invalidValue:attachmentID"},
        {"plain web address", running, [](State& s) { s.outputs[0].locator = AgentOutputLocator::web("http://example.com"); },
         "invalidValue:outputURL"},
        {"web address of 4096", running, [](State& s) {
             // The part before the filler has 20 characters: 8 for the scheme, 11 for the host and
             // 1 for the slash. With 4076 more the address is exactly 4096 long, and the next row
             // reaches 4097.
             s.outputs[0].locator = AgentOutputLocator::web("https://example.com/" + std::string(4076, 'a'));
         }, std::nullopt},
        {"web address of 4097", running, [](State& s) {
             s.outputs[0].locator = AgentOutputLocator::web("https://example.com/" + std::string(4077, 'a'));
         }, "invalidValue:outputURL"},
    });
}

TEST(AgentWorkValidation, Handoff) {
    // Makes an edit that swaps in a hand-off built from the given report. Its stamp of 15 s and
    // attempt number 1 fit the running fixture, so only the report's own fields can cause a
    // refusal.
    auto withReport = [](AgentHandoffReport report) {
        // The report is captured by value because check runs the edit long after withReport has
        // returned.
        return [report](State& s) {
            // The values are given by position, so their order must follow the fields of
            // AgentHandoff. Several neighbours are optional texts, and swapping two of them would
            // still compile.
            s.handoff = AgentHandoff{report.branch, report.headSHA, report.worktree, report.prURL,
                                     report.nextSteps, report.notes, at(15), 1};
        };
    };
    // The attempt number may be 0 up to the current attempt, and the stamp may not lie after the
    // semantic one. A hand-off needs at least one field, and next steps must be absent when there
    // are none. An empty or blank text is fine here, unlike in titles. Eleven empty steps fail on
    // their number, since at most ten are allowed, while a single step may have 300 characters. In
    // the last row both branch and notes are too long, and the branch is reported because it is
    // checked first.
    check({
        {"attempt number below 0", running, [](State& s) { s.handoff->attemptNumber = -1; }, "invalidValue:handoff"},
        {"attempt number above the current", running, [](State& s) { s.handoff->attemptNumber = 2; },
         "invalidValue:handoff"},
        {"attempt number 0", running, [](State& s) { s.handoff->attemptNumber = 0; }, std::nullopt},
        {"stamped after semantic", running, [](State& s) { s.handoff->reportedAt = at(21); }, "invalidValue:handoff"},
        {"empty", running, withReport({}), "invalidValue:handoff"},
        {"empty next steps held", running, withReport({.branch = "b", .nextSteps = std::vector<std::string>{}}),
         "invalidValue:handoff"},
        {"empty branch and blank notes", running, withReport({.branch = "", .notes = "   "}), std::nullopt},
        {"branch of 255", running, withReport({.branch = std::string(255, 'b')}), std::nullopt},
        {"branch of 256", running, withReport({.branch = std::string(256, 'b')}), "invalidValue:handoffBranch"},
        {"head of 64", running, withReport({.headSHA = std::string(64, 'f')}), std::nullopt},
        {"head of 65", running, withReport({.headSHA = std::string(65, 'f')}), "invalidValue:handoffHeadSHA"},
        {"worktree of 1024", running, withReport({.worktree = std::string(1024, 'w')}), std::nullopt},
        {"worktree of 1025", running, withReport({.worktree = std::string(1025, 'w')}), "invalidValue:handoffWorktree"},
        {"pull request text of 2000 that is no address", running, withReport({.prURL = std::string(2000, 'u')}),
         std::nullopt},
        {"pull request text of 2001", running, withReport({.prURL = std::string(2001, 'u')}),
         "invalidValue:handoffPRURL"},
        {"notes of 2000", running, withReport({.notes = std::string(2000, 'n')}), std::nullopt},
        {"notes of 2001", running, withReport({.notes = std::string(2001, 'n')}), "invalidValue:handoffNotes"},
        {"ten next steps", running, withReport({.nextSteps = std::vector<std::string>(10, "x")}), std::nullopt},
        {"eleven short next steps", running, withReport({.nextSteps = std::vector<std::string>(11, "")}),
         "invalidValue:handoffNextSteps"},
        {"a next step of 300", running, withReport({.nextSteps = std::vector{std::string(300, 's')}}), std::nullopt},
        {"a next step of 301", running, withReport({.nextSteps = std::vector{std::string(301, 's')}}),
         "invalidValue:handoffNextStep"},
        {"the first failing field decides", running,
         withReport({.branch = std::string(300, 'b'), .notes = std::string(3000, 'n')}), "invalidValue:handoffBranch"},
    });
}

}  // namespace agent_work_validation_tests
}  // namespace dovede
