/*
 * Builds the table of agent tools a project offers, each with the arguments it accepts, its
 * permission scope and, for a reporting tool, how its change is filled in. Small helpers describe
 * argument shapes that several tools share, and arguments() adds the task and command id around a
 * tool's own. reporting() pairs those arguments with a list of record fields, either given or
 * derived from the argument names. The arguments and the record fields are two parallel
 * descriptions, so a name added to one often has to be added to the other. tools() builds the
 * whole table on its first call and hands out the same read-only one afterwards.
 */
#include "devserver/agents/McpToolTable.hpp"

#include "core/models/agents/reports/AgentAttemptOutcome.hpp"
#include "core/models/agents/reports/AgentCheckpointCoverage.hpp"
#include "core/models/agents/reports/AgentCheckpointStatus.hpp"
#include "core/models/agents/tasks/AgentRequestStatus.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede::devserver::McpToolTable {

namespace {

using A = McpArgument;

// The words of one of the core's vocabularies, as its JSON writes them.
template <typename Enum>
std::vector<std::string> wordsOf() {
    // Reading the words from the enum's own cases keeps a tool's choices in step with it: a case
    // added there is offered here too, in the same order, without an edit in this table.
    std::vector<std::string> out;
    for (const auto& known : EnumTraits<Enum>::cases) out.emplace_back(known.raw);
    return out;
}

// Shared by arguments() and read_agent_task, so a task is described the same way whether the tool
// reports on it or reads it.
A taskID() { return A::text("The task's identifier, as list_agent_tasks and create_agent_task give it."); }

// sessionField() repeats these names in the same order to fill the record. An argument added only
// here would be accepted but have no entry in the recorded session.
A session() {
    return A::object({A::required("id", A::uuidText("This session's UUID; the same for every report from it.")),
                      A::required("ownerID", A::uuidText("The UUID of the chat that owns this session.")),
                      A::required("namespace", A::text("What qualifies conversationID, such as the provider's name.")),
                      A::required("conversationID", A::text("The conversation the agent works in.")),
                      A::optional("subagentID", A::text("The sub-agent inside the conversation, if one reports.")),
                      A::optional("subagentName", A::text("The sub-agent's name; only with subagentID.")),
                      A::optional("chatTitle", A::text()),
                      A::optional("environment", A::text("Where the agent runs, in a few words."))},
                     "The session the agent reports from. The server stamps the time of the report.");
}

// Leaves out createdAt, updatedAt and revision, which requestField() stamps instead. outputIDs is
// required while answer is optional, so a request that has no answer yet still sends the list.
A coordinationRequest() {
    return A::object(
        {A::optional("id", A::uuidText("The request's UUID; the tool's id when left out.")),
         A::required("sourceSessionID", A::uuidText("The session that asks.")),
         A::required("targetTaskID", A::text("The task whose agent is asked.")),
         A::required("targetSessionID", A::uuidText("The session that is asked.")),
         A::required("prompt", A::text("What is asked.")),
         A::optional("blockerID", A::text()),
         A::required("status", A::choice(wordsOf<AgentRequestStatus>())),
         A::optional("receivedAt", A::dateTimeText()),
         A::optional("repliedAt", A::dateTimeText()),
         A::optional("answer", A::text()),
         A::required("outputIDs", A::list(A::uuidText(), "Outputs the answer points to."))},
        "The request as it stands now, reported whole. The server stamps its times and revision.");
}

// Used by finish_attempt, report_progress and set_completion, so a change here alters the
// arguments of each. No member is required; the caller sends just the parts it has.
A handoff() {
    return A::object({A::optional("branch", A::text()), A::optional("headSHA", A::text()),
                      A::optional("worktree", A::text()), A::optional("prURL", A::text()),
                      A::optional("nextSteps", A::list(A::text())), A::optional("notes", A::text())},
                     "Where the work lies and what is left, for whoever continues it.");
}

// Taken by enroll and finish_attempt. Since "how" is optional, an object without it is still a
// different message from leaving "unclaimed" out altogether.
A unclaimed() {
    return A::object({A::optional("how", A::choice(wordsOf<AgentUnclaimed::How>()))},
                     "Leaves the task free for another agent, saying how it came to be free.");
}

// Serves both as an element of replace_plan's list and as the single argument of
// update_checkpoint. As no member is optional, an update that alters just the status must still
// send the id and title.
A checkpoint() {
    return A::object({A::required("id", A::text("The step's identifier within the plan.")),
                      A::required("title", A::text()),
                      A::required("status", A::choice(wordsOf<AgentCheckpointStatus>()))});
}

A output() {
    McpArgument locator = A::object(
        {A::optional("web", A::object({A::required("url", A::text("An https address."))})),
         A::optional("attachment", A::object({A::required("id", A::text("An attachment of the same task."))}))},
        "Where the output is: exactly one of web or attachment.");
    // Both members have to be optional, since a call gives one and not the other; this flag is
    // what expresses that one of them must be there and not both. The description above only tells
    // the agent so in words.
    locator.exactlyOne = true;
    return A::object({A::required("id", A::text("The output's identifier on this task.")),
                      A::required("title", A::text()),
                      A::required("kind", A::text("A short word for the sort of output, such as pull_request.")),
                      A::required("locator", std::move(locator))});
}

// Shared by start_attempt and set_activity, which both let the agent promise its next report.
A withinMinutes() { return A::integer("The most minutes until the agent's next report."); }

// A tool's arguments: the task first when it reports on one, then its own, then the
// command id when it changes something.
A arguments(bool onTask, std::vector<A::Member> own, bool writes) {
    // For report_provider the result is task_id, provider, command_id; for create_agent_task,
    // which is not on a task yet, it is title, summary, command_id. With no own arguments and both
    // flags false, as for list_agent_tasks, the list stays empty.
    std::vector<A::Member> members;
    if (onTask) members.push_back(A::required("task_id", taskID()));
    for (auto& member : own) members.push_back(std::move(member));
    // The same fact is stored again in McpTool::writes, so a tool built by hand must give the same
    // value in both places.
    if (writes) {
        members.push_back(A::optional(
            "command_id", A::uuidText("A UUID naming this change; send it again after an uncertain answer and the "
                                      "change is recorded once.")));
    }
    return A::object(std::move(members));
}

using F = McpRecordField;
using Stamp = McpRecordField::Stamp;

// A case whose fields are the tool's own arguments, in the same order and under the same
// names.
std::vector<F> fieldsOf(const std::vector<A::Member>& own) {
    // Only top-level names are taken and no members are listed, so a nested value such as "plan"
    // is one field. For set_activity this gives activity, reportWithinMinutes, waitingOn.
    std::vector<F> out;
    for (const auto& member : own) out.push_back(F::read(member.name));
    return out;
}

// A reporting tool; without fields of its own its case's fields are its own arguments.
McpTool reporting(std::string name, std::string caseName, std::string description, const char* scope,
                  std::vector<A::Member> own, bool destructive, bool idempotent, std::vector<F> record = {}) {
    // Has to run before own is moved into arguments() below, or there would be no names left to
    // read. It also sees own before task_id and command_id are added, which keeps those two out of
    // the change's fields.
    if (record.empty()) record = fieldsOf(own);
    // The values go by position in the order McpTool declares its members. The three flags at the
    // end are writes, destructive and idempotent; swapping two of them would still compile.
    return McpTool{std::move(name),      std::move(description), scope, arguments(true, std::move(own), true),
                   std::move(caseName), std::move(record),      true,  destructive,
                   idempotent};
}

// The session as reported, stamped with the batch's time.
F sessionField() {
    F session = F::read("session");
    // These names and their order must match session() and the record the change holds.
    for (const char* name :
         {"id", "ownerID", "namespace", "conversationID", "subagentID", "subagentName", "chatTitle", "environment"}) {
        session.members.push_back(F::read(name));
    }
    // Comes last because members follow the record's own field order, and it has no argument, so a
    // caller is not offered a way to set the time.
    session.members.push_back(F::stamped("reportedAt", Stamp::batch));
    return session;
}

// The request as reported, its id the tool's when left out, stamped with the batch's times
// and revision.
F requestField() {
    F id = F::read("id");
    // The first "id" is the one inside the request, this one the tool's top-level argument. A call
    // with id X and a request without an id therefore records X in both places.
    id.otherwise = "id";
    F request = F::read("request");
    // The stamped fields sit between the read ones because the list follows the record's order,
    // not that of coordinationRequest(). Moving createdAt, updatedAt or revision to the end would
    // break that match.
    request.members = {std::move(id),
                       F::read("sourceSessionID"),
                       F::read("targetTaskID"),
                       F::read("targetSessionID"),
                       F::read("prompt"),
                       F::read("blockerID"),
                       F::read("status"),
                       F::stamped("createdAt", Stamp::batch),
                       F::stamped("updatedAt", Stamp::batch),
                       F::read("receivedAt"),
                       F::read("repliedAt"),
                       F::stamped("revision", Stamp::batch),
                       F::read("answer"),
                       F::read("outputIDs")};
    return request;
}

// Passed by start_attempt in place of a plain read, as the fields derived by fieldsOf() don't set
// lowercase. An id sent as "AB12..." is thus kept as "ab12...".
F attemptID() {
    F id = F::read("id");
    id.lowercase = true;
    return id;
}

std::vector<McpTool> build() {
    // The limits are set as data below and stated again in these words for the agent, so a new
    // maximum has to be changed in both.
    McpArgument title = A::text("1 to 200 characters.");
    title.nonBlank = true;
    title.maximumLength = 200;
    // These tools have an empty case name and no record. create_agent_task still writes, so writes
    // being true does not mean that a tool has a case to build.
    std::vector<McpTool> out = {
        {"list_agent_tasks", "List the project's agent tasks with their status and revision.", readScope,
         arguments(false, {}, false), "", {}, false, false, true},
        {"read_agent_task", "Read one agent task: its status, revision and agent work.", readScope,
         arguments(false, {A::required("task_id", taskID())}, false), "", {}, false, false, true},
        {"create_agent_task", "Create a task for agents, enrolled and open for an agent to pick up.", createScope,
         arguments(false, {A::required("title", std::move(title)), A::optional("summary", A::text())}, true), "",
         {}, true, false, false},
    };
    // The two flags after the arguments are destructive, then idempotent. A record is spelled out
    // where the server stamps a field, as with the executor that start_attempt puts between id and
    // reportWithinMinutes; the tools without one rely on their arguments standing in the case's
    // field order. Reordering the arguments of finish_attempt, for example, would reorder its
    // record too.
    const std::vector<McpTool> reports = {
        reporting("report_provider", "providerReported", "Say which provider runs this agent: codex, claude or other.",
                  reportScope, {A::required("provider", A::choice({"codex", "claude", "other"}))}, false, true,
                  {F::stamped("id", Stamp::agent), F::read("provider")}),
        reporting("report_session", "sessionReported", "Report the session and conversation the agent works in.",
                  reportScope, {A::required("session", session())}, false, true, {sessionField()}),
        reporting("update_coordination", "coordinationUpdated",
                  "Open, update or withdraw (no request) a coordination request to a person.", reportScope,
                  {A::required("id", A::uuidText("The request's UUID.")), A::optional("request", coordinationRequest())},
                  true, true, {F::read("id"), requestField()}),
        reporting("enroll", "enrolled", "Enrol this agent on the task.", reportScope,
                  {A::optional("unclaimed", unclaimed())}, false, true,
                  {F::stamped("executor", Stamp::executor), F::read("unclaimed")}),
        reporting("start_attempt", "attemptStarted", "Start an attempt on the task, promising the next report in time.",
                  reportScope,
                  {A::required("id", A::uuidText("A new UUID naming the attempt; the owner stops it by this name.")),
                   A::optional("reportWithinMinutes", withinMinutes())},
                  false, false, {attemptID(), F::stamped("executor", Stamp::executor), F::read("reportWithinMinutes")}),
        reporting("finish_attempt", "attemptFinished", "Finish the running attempt as succeeded, failed or cancelled.",
                  completeScope,
                  {A::required("id", A::text("The running attempt's id.")),
                   A::required("outcome", A::choice(wordsOf<AgentAttemptOutcome>())),
                   A::optional("summary", A::text()), A::optional("handoff", handoff()),
                   A::optional("unclaimed", unclaimed())},
                  false, false),
        reporting("set_activity", "activityChanged", "Say what the agent is doing now, or what it waits on.", reportScope,
                  {A::optional("activity", A::text("What the agent is doing, in a few words.")),
                   A::optional("reportWithinMinutes", withinMinutes()),
                   A::optional("waitingOn", A::object({A::optional("taskID", A::text("Another task it waits on.")),
                                                       A::optional("note", A::text("What it waits on, in words."))},
                                                      "What the agent waits on: a task or a note, one of the two."))},
                  false, true),
        reporting("replace_plan", "planReplaced", "Replace the task's plan.", reportScope,
                  {A::required("plan",
                               A::object({A::required("summary", A::text("May be empty.")),
                                          A::required("checkpoints", A::list(checkpoint(), "The steps, in order.")),
                                          A::required("coverage", A::choice(wordsOf<AgentCheckpointCoverage>(),
                                                                            "How fully the steps cover the work."))}))},
                  true, true),
        reporting("update_checkpoint", "checkpointUpdated", "Update one checkpoint of the plan.", reportScope,
                  {A::required("checkpoint", checkpoint())}, false, true),
        reporting("report_progress", "progressReported", "Report progress, optionally against a checkpoint.",
                  reportScope,
                  {A::required("summary", A::text()), A::optional("checkpointID", A::text()),
                   A::optional("handoff", handoff())},
                  false, false),
        reporting("record_output", "outputRecorded", "Record an output of the work (a file, a link, a change).",
                  reportScope, {A::required("output", output())}, false, true),
        reporting("remove_output", "outputRemoved", "Remove a recorded output.", reportScope,
                  {A::required("id", A::text("The output's identifier."))}, true, true),
        reporting("set_completion", "completionChanged", "Mark the task complete, or withdraw its completion.",
                  completeScope,
                  {A::required("completed", A::boolean()), A::optional("summary", A::text()),
                   A::optional("handoff", handoff()), A::optional("reason", A::text())},
                  true, true),
    };
    // Appended after the reading and creating tools, so the table keeps the order written here.
    out.insert(out.end(), reports.begin(), reports.end());
    return out;
}

}  // namespace

const std::vector<McpTool>& tools() {
    // Initialised once, on the first call, even when several threads make it together. The table
    // is const and lives until the program ends, so callers may keep references to its entries.
    static const std::vector<McpTool> table = build();
    return table;
}

}  // namespace dovede::devserver::McpToolTable
