/*
 * Runs the stop and reopen flows to their end against a scripted server and compares the outcome,
 * the number of reads and the exact sends with a table row. Each row copies its scripts into a
 * FakeServer, whose calls() hands the flow three functions: read the task's revision, send a
 * command, mint a command identifier. Scripts are consumed front first, so a row must hold at
 * least as many answers as the flow asks for. The other tests cover what surrounds the flows:
 * turning a refusal into a failure kind, limiting and normalising a note, the step machine's last
 * state, and the sentences and flags of outcomes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/AgentOperationFailure.hpp"
#include "core/models/agents/AgentReopenCopy.hpp"
#include "core/models/agents/AgentStopCopy.hpp"
#include "core/models/agents/ReopenStep.hpp"
#include "core/stores/agents/AgentOperationRunners.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskRunning.hpp"

namespace agent_operation_flows_tests {

using namespace dovede;
using Failure = AgentOperationFailure;
using Read = std::expected<AgentTaskRevision, AgentOperationError>;
using Sent = std::expected<void, AgentOperationError>;

// The attempt the stop table asks to end. It is written in lower case because one row reports the
// same identifier in upper case and still expects a match.
const std::string attemptText = "5b0c3d1e-0000-4000-8000-00000000a001";

// Builds a read that succeeded. An absent status stands for one the flow cannot act on, as in the
// reopen row "unknown status"; an absent running id means that no attempt runs.
Read revision(std::string rev, std::optional<AgentTaskStatusWord> status, std::optional<std::string> running) {
    return AgentTaskRevision{std::move(rev), status, std::move(running)};
}
// An answer the server did give, with its status and an optional code. Whether it settles a
// command depends on the status: a 403 to a stop is final, while a 503 leaves the command
// unconfirmed.
AgentOperationError refused(std::int64_t status, std::optional<std::string> code = std::nullopt) {
    return AgentOperationError{AgentOperationRefusal{status, std::move(code)}};
}
// This error and the next two carry no status. On a send, a transport error or an unreadable
// answer leaves open whether the command was applied; the bad base URL plays the send that never
// went out.
AgentOperationError transport() { return AgentOperationError{SharedWorkspaceAPIError::transport("timed out")}; }
AgentOperationError unreadable() { return AgentOperationError{SharedWorkspaceAPIError::invalidResponse()}; }
AgentOperationError badBase() { return AgentOperationError{SharedWorkspaceAPIError::invalidBaseURL()}; }
// Read and Sent hold different value types, so the same error needs one wrapper for each.
Read readFails(AgentOperationError error) { return std::unexpected(std::move(error)); }
Sent sendFails(AgentOperationError error) { return std::unexpected(std::move(error)); }

// Scripted server calls: counts reads, records each send's revision and command, and
// mints command identifiers 1, 2, 3, …
struct FakeServer {
    // The tables initialise this struct as an aggregate from reads and sends, so these two must
    // stay the first members, in this order.
    std::deque<Read> reads;
    std::deque<Sent> sends;
    int readCount = 0;
    // The last command number handed out. The reopen table compares it with the reads to prove
    // that a resend mints nothing.
    int minted = 0;
    std::vector<std::pair<std::string, UUID>> sent;

    // Gives command n an identifier that can be worked out again when checking: 1 ends in
    // 000000000001. The padded text is 36 characters and a terminator, so it fits the buffer of
    // 40. The result of the parse is dereferenced unchecked, which relies on the format staying a
    // valid UUID.
    static UUID command(int n) {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
        return *UUID::parse(text);
    }

    // The three functions capture this, so the server must outlive the flow. The tables declare it
    // in the same loop round, before the flow is run.
    AgentOperationCalls calls() {
        AgentOperationCalls calls;
        calls.read = [this]() -> Task<Read> {
            ++readCount;
            // The answer is copied out before the pop, which destroys the element that front()
            // refers to.
            Read next = reads.front();
            reads.pop_front();
            co_return next;
        };
        calls.send = [this](std::string rev, UUID id) -> Task<Sent> {
            // Recorded before the answer is looked up, so refused and lost sends are listed as
            // well as accepted ones.
            sent.emplace_back(std::move(rev), id);
            Sent next = sends.front();
            sends.pop_front();
            co_return next;
        };
        // Incremented before use, so the first command is number 1, as the rows write it.
        calls.newCommandID = [this] { return command(++minted); };
        return calls;
    }
};


// The reads counted and each send's revision and command number, as the case expects.
void expectExchange(const FakeServer& server, int readCount, const std::vector<std::pair<std::string, int>>& sent) {
    EXPECT_EQ(server.readCount, readCount);
    // Ends the helper before the loop could index past a shorter list. It returns from this
    // function only; the calling test is marked failed and goes on with its next row.
    ASSERT_EQ(server.sent.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(server.sent[i].first, sent[i].first);
        EXPECT_EQ(server.sent[i].second, FakeServer::command(sent[i].second));
    }
}

// The status decides first and the code refines it only in some places. "AGENT_TASKS_UNAVAILABLE"
// means agentsOff with 404, but changes nothing with 401 or 403, and its lower-case spelling is
// not recognised. In the same way 422 becomes serverTooOld for one code and other for the second.
TEST(AgentOperationFailureMapping, StatusAndCodeGiveTheKind) {
    struct Case {
        std::int64_t status;
        std::optional<std::string> code;
        Failure expected;
    };
    const std::vector<Case> cases = {
        {401, std::nullopt, Failure::signedOut},
        {401, "AGENT_TASKS_UNAVAILABLE", Failure::signedOut},
        {404, "AGENT_TASKS_UNAVAILABLE", Failure::agentsOff},
        {404, "agent_tasks_unavailable", Failure::noAccess},
        {404, std::nullopt, Failure::noAccess},
        {403, "AGENT_TASKS_UNAVAILABLE", Failure::noAccess},
        {422, "INVALID_AGENT_OPERATION", Failure::serverTooOld},
        {422, "COMMAND_INVALID", Failure::other},
        {426, std::nullopt, Failure::updateRequired},
        {409, "REVISION_CONFLICT", Failure::other},
        {503, std::nullopt, Failure::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(agentOperationFailure(c.status, c.code), c.expected);
    }
}

// The limit is 2000 Unicode scalars, not bytes, and the cut never splits a character that a reader
// sees as one.
TEST(AgentReopenNoteRules, LimitKeepsWholeCharacters) {
    EXPECT_EQ(AgentReopenRequest::limited(std::string(2001, 'a')).size(), 2000u);
    // A flag is two scalars: starting at the 2000th scalar it would straddle the limit.
    const std::string flag = "\U0001F1E9\U0001F1EA";
    // 1999 letters and the two scalars of the flag make 2001, so the whole flag goes and 1999
    // remain. The "b" would fit in the free place, but nothing after the cut is taken.
    const auto cut = AgentReopenRequest::limited(std::string(1999, 'a') + flag + "b");
    EXPECT_EQ(cut, std::string(1999, 'a'));
    // "e" with a combining acute is one character of two scalars.
    const auto accent = AgentReopenRequest::limited(std::string(1998, 'a') + "e\u0301" + "x");
    // 1998 letters and two scalars fill the limit exactly, so the accented letter stays and only
    // the "x" goes. The result is 2001 bytes long in UTF-8, which shows that bytes are not what is
    // counted.
    EXPECT_EQ(accent, std::string(1998, 'a') + "e\u0301");
}

// A pair of carriage return and line feed, or a lone carriage return, becomes one line feed; a tab
// and U+0085 become a space. Spaces around a word are kept. Text with nothing visible in it,
// zero-width spaces included, gives no note at all rather than an empty one.
TEST(AgentReopenNoteRules, NormalisationTable) {
    struct Case {
        std::string typed;
        std::optional<std::string> note;
    };
    const std::vector<Case> cases = {
        {"one\r\ntwo\rthree", "one\ntwo\nthree"},
        {"a\tb", "a b"},
        {"  word  ", "  word  "},
        {"   ", std::nullopt},
        {"\n\n\r\n", std::nullopt},
        {"\u200B\u200B", std::nullopt},
        {"", std::nullopt},
        {"x\u0085y", "x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AgentReopenRequest::note(c.typed), c.note);
    }
    // The line-break rewrite happens before the limit: 2000 pairs become 2000 line feeds.
    std::string pairs;
    // Each of the 1000 rounds shrinks from three characters to two, so 3000 become 2000 and fill
    // the limit, and the four of the tail are dropped. Limited before the rewrite, the note would
    // end with fewer than 1400.
    for (int i = 0; i < 1000; ++i) pairs += "a\r\n";
    pairs += "tail";
    const auto note = AgentReopenRequest::note(pairs);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->size(), 2000u);
}

// A stop reads the task, checks that the expected attempt is the one running, and sends against
// the revision it has just read. A revision conflict allows one more read and one more send, with
// a new command number; a second conflict fails. An uncertain send is not repeated here, unlike in
// a reopen.
TEST(AgentStopFlow, Table) {
    const std::string upper = "5B0C3D1E-0000-4000-8000-00000000A001";
    const std::string other = "5b0c3d1e-0000-4000-8000-00000000b002";
    // Takes the id as plain text, so that a row can also report a running attempt whose id is no
    // UUID.
    const auto running = [&](std::string rev, std::string id) {
        return revision(std::move(rev), AgentTaskStatusWord::inProgress, std::move(id));
    };
    // Each row scripts exactly the answers the flow should use up; readCount and sent then prove
    // that it used them and nothing more.
    struct Case {
        std::string name;
        std::string expected;
        std::deque<Read> reads;
        std::deque<Sent> sends;
        AgentStopOutcome outcome;
        int readCount;
        std::vector<std::pair<std::string, int>> sent;  // revision, command number
    };
    // The same error means different things at different stages. A 503 to the read is a plain
    // failure, since nothing was sent, while a 503 to the send is unconfirmed. "REVISION_CONFLICT"
    // leads to a second read with 412 as with 409, but "ATTEMPT_CONFLICT" counts as ended with 409
    // and not with 500. An expected id that is no UUID fails before the first read.
    const std::vector<Case> cases = {
        {"not a uuid", "attempt.1", {}, {}, AgentStopOutcome::failed(Failure::other), 0, {}},
        {"accepted", attemptText, {running("r1", attemptText)}, {Sent{}}, AgentStopOutcome::stopped(), 1, {{"r1", 1}}},
        {"letter case is the same attempt", attemptText, {running("r1", upper)}, {Sent{}}, AgentStopOutcome::stopped(), 1,
         {{"r1", 1}}},
        {"nothing runs", attemptText, {revision("r1", AgentTaskStatusWord::done, std::nullopt)}, {},
         AgentStopOutcome::alreadyEnded(), 1, {}},
        {"another attempt", attemptText, {running("r1", other)}, {}, AgentStopOutcome::anotherAttempt(), 1, {}},
        {"running id not a uuid", attemptText, {running("r1", "attempt.9")}, {}, AgentStopOutcome::anotherAttempt(), 1,
         {}},
        {"read timed out", attemptText, {readFails(transport())}, {}, AgentStopOutcome::failed(Failure::network), 1, {}},
        {"read 503", attemptText, {readFails(refused(503))}, {}, AgentStopOutcome::failed(Failure::other), 1, {}},
        {"read 401", attemptText, {readFails(refused(401))}, {}, AgentStopOutcome::failed(Failure::signedOut), 1, {}},
        {"read unreadable", attemptText, {readFails(unreadable())}, {}, AgentStopOutcome::failed(Failure::other), 1, {}},
        {"conflict then accepted", attemptText, {running("r1", attemptText), running("r2", attemptText)},
         {sendFails(refused(412, "REVISION_CONFLICT")), Sent{}}, AgentStopOutcome::stopped(), 2, {{"r1", 1}, {"r2", 2}}},
        {"conflict then another attempt", attemptText, {running("r1", attemptText), running("r2", other)},
         {sendFails(refused(409, "REVISION_CONFLICT"))}, AgentStopOutcome::anotherAttempt(), 2, {{"r1", 1}}},
        {"conflict then nothing runs", attemptText,
         {running("r1", attemptText), revision("r2", AgentTaskStatusWord::backlog, std::nullopt)},
         {sendFails(refused(409, "REVISION_CONFLICT"))}, AgentStopOutcome::alreadyEnded(), 2, {{"r1", 1}}},
        {"two conflicts", attemptText, {running("r1", attemptText), running("r2", attemptText)},
         {sendFails(refused(409, "REVISION_CONFLICT")), sendFails(refused(409, "REVISION_CONFLICT"))},
         AgentStopOutcome::failed(Failure::other), 2, {{"r1", 1}, {"r2", 2}}},
        {"attempt conflict 409", attemptText, {running("r1", attemptText)}, {sendFails(refused(409, "ATTEMPT_CONFLICT"))},
         AgentStopOutcome::alreadyEnded(), 1, {{"r1", 1}}},
        {"attempt conflict 500", attemptText, {running("r1", attemptText)}, {sendFails(refused(500, "ATTEMPT_CONFLICT"))},
         AgentStopOutcome::unconfirmed(), 1, {{"r1", 1}}},
        {"send timed out", attemptText, {running("r1", attemptText)}, {sendFails(transport())},
         AgentStopOutcome::unconfirmed(), 1, {{"r1", 1}}},
        {"send 503", attemptText, {running("r1", attemptText)}, {sendFails(refused(503))}, AgentStopOutcome::unconfirmed(),
         1, {{"r1", 1}}},
        {"send 403", attemptText, {running("r1", attemptText)}, {sendFails(refused(403))},
         AgentStopOutcome::failed(Failure::noAccess), 1, {{"r1", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flow empties the deques, so the server gets copies and the row stays as written.
        FakeServer server{c.reads, c.sends};
        ManualMainQueue queue;
        const auto outcome = runToEnd(AgentStopFlow::run(c.expected, server.calls()), queue);
        // The outcome is optional and is dereferenced next, so an empty one has to end the test
        // here.
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.outcome);
        expectExchange(server, c.readCount, c.sent);
    }
}

// A reopen has two ways to try again. A revision conflict reads anew and sends the new revision
// under a new command; an uncertain answer repeats the same send without a read. After an
// uncertain first send, a 403 or an unsent repeat still ends unconfirmed, because the first may
// have taken effect.
TEST(AgentReopenFlow, Table) {
    const auto done = [](std::string rev) { return revision(std::move(rev), AgentTaskStatusWord::done, std::nullopt); };
    struct Case {
        std::string name;
        // Changes only how 422 "INVALID_AGENT_OPERATION" is reported in these rows: serverTooOld
        // when a note was sent, other when there was none to blame.
        bool hasNote;
        std::deque<Read> reads;
        std::deque<Sent> sends;
        AgentReopenOutcome outcome;
        int readCount;
        std::vector<std::pair<std::string, int>> sent;  // revision, command number
    };
    // The plain failure, shared by each row that expects it, including some that do have a note.
    const auto noteless = AgentReopenOutcome::failed(Failure::other);
    // The last row walks through both ways: r1 goes out as command 1 and conflicts, the second
    // read gives r2, which goes out as command 2 and is lost, then goes out as command 2 again and
    // is lost again. That makes two reads, three sends and two commands.
    const std::vector<Case> cases = {
        {"accepted", true, {done("r1")}, {Sent{}}, AgentReopenOutcome::reopened(), 1, {{"r1", 1}}},
        {"in progress", true, {revision("r1", AgentTaskStatusWord::inProgress, std::nullopt)}, {},
         AgentReopenOutcome::noLongerDone(), 1, {}},
        {"backlog", true, {revision("r1", AgentTaskStatusWord::backlog, std::nullopt)}, {},
         AgentReopenOutcome::noLongerDone(), 1, {}},
        {"unknown status", true, {revision("r1", std::nullopt, std::nullopt)}, {}, noteless, 1, {}},
        {"read 401", true, {readFails(refused(401))}, {}, AgentReopenOutcome::failed(Failure::signedOut), 1, {}},
        {"read in transit", true, {readFails(transport())}, {}, AgentReopenOutcome::failed(Failure::network), 1, {}},
        {"conflict then accepted", true, {done("r1"), done("r2")},
         {sendFails(refused(409, "REVISION_CONFLICT")), Sent{}}, AgentReopenOutcome::reopened(), 2,
         {{"r1", 1}, {"r2", 2}}},
        {"two conflicts", true, {done("r1"), done("r2")},
         {sendFails(refused(409, "REVISION_CONFLICT")), sendFails(refused(409, "REVISION_CONFLICT"))}, noteless, 2,
         {{"r1", 1}, {"r2", 2}}},
        {"not a reopen", true, {done("r1")}, {sendFails(refused(409, "NOT_A_REOPEN"))}, AgentReopenOutcome::noLongerDone(),
         1, {{"r1", 1}}},
        // The resend after an uncertain answer carries the same command and revision, so a
        // server that applied the first answers the replay with success.
        {"in transit then replayed", true, {done("r1")}, {sendFails(transport()), Sent{}}, AgentReopenOutcome::reopened(),
         1, {{"r1", 1}, {"r1", 1}}},
        {"500 twice", true, {done("r1")}, {sendFails(refused(500)), sendFails(refused(500))},
         AgentReopenOutcome::unconfirmed(), 1, {{"r1", 1}, {"r1", 1}}},
        {"unreadable then 403", true, {done("r1")}, {sendFails(unreadable()), sendFails(refused(403))},
         AgentReopenOutcome::unconfirmed(), 1, {{"r1", 1}, {"r1", 1}}},
        {"uncertain then not sent", true, {done("r1")}, {sendFails(transport()), sendFails(badBase())},
         AgentReopenOutcome::unconfirmed(), 1, {{"r1", 1}, {"r1", 1}}},
        {"uncertain then not a reopen", true, {done("r1")}, {sendFails(transport()), sendFails(refused(409, "NOT_A_REOPEN"))},
         AgentReopenOutcome::noLongerDone(), 1, {{"r1", 1}, {"r1", 1}}},
        {"old server with a note", true, {done("r1")}, {sendFails(refused(422, "INVALID_AGENT_OPERATION"))},
         AgentReopenOutcome::failed(Failure::serverTooOld), 1, {{"r1", 1}}},
        {"old server without a note", false, {done("r1")}, {sendFails(refused(422, "INVALID_AGENT_OPERATION"))}, noteless,
         1, {{"r1", 1}}},
        {"send refused 404", true, {done("r1")}, {sendFails(refused(404, "AGENT_TASKS_UNAVAILABLE"))},
         AgentReopenOutcome::failed(Failure::agentsOff), 1, {{"r1", 1}}},
        {"conflict, re-read, uncertain twice", true, {done("r1"), done("r2")},
         {sendFails(refused(409, "REVISION_CONFLICT")), sendFails(transport()), sendFails(transport())},
         AgentReopenOutcome::unconfirmed(), 2, {{"r1", 1}, {"r2", 2}, {"r2", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each row also restarts the command numbers at 1.
        FakeServer server{c.reads, c.sends};
        ManualMainQueue queue;
        const auto outcome = runToEnd(AgentReopenFlow::run(c.hasNote, server.calls()), queue);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.outcome);
        // One identifier is minted per read, none per send.
        EXPECT_EQ(server.minted, c.readCount);
        expectExchange(server, c.readCount, c.sent);
    }
}

// An answer that arrives after the end must not move the machine. The answer used here reports a
// done task, the very one that lets a running reopen go on to its send.
TEST(ReopenStepMachine, FinishedNeverChanges) {
    const ReopenStep finished{ReopenStep::Finished{AgentReopenOutcome::reopened()}};
    const ReopenStep::Answer answer{ReopenStep::Answer::Task{AgentTaskStatusWord::done, "r"}};
    EXPECT_EQ(finished.next(answer, FakeServer::command(1)), finished);
    // The first effect is a read, since a send needs the revision that the read brings.
    EXPECT_EQ(ReopenStep::start().effect(), ReopenStep::Effect{ReopenStep::Effect::Read{}});
}

// The flags follow one pattern in both tables. A failure is a problem and asks for no sync, since
// nothing changed; a settled outcome asks for a sync and is no problem; unconfirmed is both,
// because the board may differ and the user has to look.
TEST(AgentOperationOutcomes, MessagesAndFlags) {
    struct StopCase {
        AgentStopOutcome outcome;
        std::string_view message;
        bool syncs;
        bool problem;
    };
    const std::vector<StopCase> stops = {
        {AgentStopOutcome::failed(Failure::signedOut), "Sign in to Dovede to stop an attempt.", false, true},
        {AgentStopOutcome::failed(Failure::network), "Can\u2019t reach Dovede right now. Nothing changed \u2014 try again.",
         false, true},
        {AgentStopOutcome::failed(Failure::serverTooOld), "This Dovede server can\u2019t stop attempts yet.", false, true},
        {AgentStopOutcome::stopped(), "Stopped. The task shows Available after the next update.", true, false},
        {AgentStopOutcome::alreadyEnded(), "This attempt has already ended, so there was nothing to stop.", true, false},
        {AgentStopOutcome::anotherAttempt(),
         "Another attempt started since you looked, so nothing was stopped. Check the task before you stop it.", true,
         false},
        {AgentStopOutcome::unconfirmed(),
         "Dovede couldn\u2019t confirm the stop. Check the task after the next update before you try again.", true, true},
    };
    for (const auto& c : stops) {
        EXPECT_EQ(c.outcome.message(), c.message);
        EXPECT_EQ(c.outcome.syncsBoard(), c.syncs);
        EXPECT_EQ(c.outcome.isProblem(), c.problem);
    }
    struct ReopenCase {
        AgentReopenOutcome outcome;
        std::string_view message;
        bool syncs;
        bool problem;
    };
    // The same failure kind reads differently here than for a stop: serverTooOld suggests
    // reopening without a note, which matches the flow giving that kind only when a note was sent.
    const std::vector<ReopenCase> reopens = {
        {AgentReopenOutcome::failed(Failure::serverTooOld),
         "This Dovede server can\u2019t take a note yet. Reopen without one, or try again later.", false, true},
        {AgentReopenOutcome::failed(Failure::updateRequired), "Update Dovede to reopen tasks.", false, true},
        {AgentReopenOutcome::reopened(), "Reopened. The task shows in In Progress after the next update.", true, false},
        {AgentReopenOutcome::noLongerDone(), "This task is no longer done.", true, false},
        {AgentReopenOutcome::unconfirmed(),
         "Dovede couldn\u2019t confirm the reopen. Check the task after the next update before you try again.", true,
         true},
    };
    for (const auto& c : reopens) {
        EXPECT_EQ(c.outcome.message(), c.message);
        EXPECT_EQ(c.outcome.syncsBoard(), c.syncs);
        EXPECT_EQ(c.outcome.isProblem(), c.problem);
    }
    // The name goes in untrimmed: its own spaces give the two blanks after "Stop" and the one
    // before the apostrophe.
    EXPECT_EQ(AgentStopCopy::title(" Agent "), "Stop  Agent \u2019s attempt?");
    // When both arguments are equal the name is written once. When they differ the second follows
    // in brackets, as in "Ada (Codex)" below.
    EXPECT_EQ(AgentReopenCopy::body("Ada", "Ada"),
              "It moves back to In Progress, still held by Ada. Only that agent can start it again. It sees your note "
              "the next time it reads the task; Dovede can\u2019t message the chat.");
    EXPECT_NE(AgentReopenCopy::body("Ada", "Codex").find("held by Ada (Codex). "), std::string::npos);
}

}  // namespace agent_operation_flows_tests
