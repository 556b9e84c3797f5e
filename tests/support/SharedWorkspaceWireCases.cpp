/*
 * Tabulates what passes between the workspace client and its server. endpointCases() pairs client
 * calls with a method, a path, body keys and a reply, and four error tables pair a failed reply
 * with the error it should become. Small JSON builders supply the replies, and those outside the
 * unnamed namespace can be called from other files as well. Three fixed UUIDs run through replies
 * and paths, upper-case in most replies and lower-case in paths, so a client has to cope with both
 * forms. The tables are built anew on each call and share no mutable state.
 */
#include "support/SharedWorkspaceWireCases.hpp"

#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"

namespace dovede::testing::SharedWorkspaceWireCases {
namespace {

using Json = nlohmann::json;
using Kind = WorkspaceImportAPIError::Kind;
using Error = SharedWorkspaceAPIError;

// Whole seconds in UTC. The worldModelMomentum row with a moment expects exactly this text in its
// query string, so a change here needs the same change in that path.
const char* const date = "2026-03-01T09:30:00Z";
// The createWorkspaceImport row puts this text both in the request and in the reply, so the two
// agree.
const char* const digest = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// True when the operation's result holds a value.
template <typename T, typename E>
Task<bool> succeeded(Task<std::expected<T, E>> task) {
    // The task is a by-value parameter, so it lives in this coroutine's frame until the wait is
    // over. The result is then reduced to a bool, which lets calls with different result types fit
    // one column of the endpoint table; which error occurred is lost here.
    auto result = co_await std::move(task);
    co_return result.has_value();
}

std::string lowerText(std::string text) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // a plain char can be negative. Digits and hyphens come back unchanged.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Puts the message, the code and any further keys side by side in one detail object: the code
// STALE_SEQUENCE with the message m and the extra latest_sequence 42 gives a detail with exactly
// those three keys.
std::string errorBody(const char* code, const char* message, Json extra = Json::object()) {
    Json detail = {{"message", message}};
    // A null pointer leaves the key out altogether. A code that is present but JSON null is a
    // different body, and the null code row below writes that one by hand.
    if (code) detail["code"] = code;
    // Extras are copied last, so one named message or code would replace the value set above.
    for (auto& [key, value] : extra.items()) detail[key] = value;
    return Json{{"detail", detail}}.dump();
}

Json teamValue() {
    // A bare team without members, company or creation policy. The rows that link a company or
    // change the policy reply with this same value, so they exercise the request and the reading
    // of the reply, not whether the reply shows the change.
    return {{"id", otherText}, {"name", "Core"}, {"role", "owner"}, {"created_at", date}, {"updated_at", date}};
}

Json inviteValue() {
    // Every identifier except the workspace's is otherText, so the invite and its inviter share
    // one UUID and only the key tells them apart.
    return {{"id", otherText}, {"workspace_id", workspaceText}, {"invited_email", "bo@example.com"},
            {"inviter_user_id", otherText}, {"status", "pending"}, {"expires_at", date}, {"created_at", date}};
}

Json teamInviteValue() {
    // Differs from a workspace invite in naming a team_id in place of a workspace_id; here the
    // invite, the team and the inviter all carry otherText.
    return {{"id", otherText}, {"team_id", otherText}, {"invited_email", "bo@example.com"},
            {"inviter_user_id", otherText}, {"status", "pending"}, {"expires_at", date}, {"created_at", date}};
}

Json notificationValue() {
    // The payload is an empty object, neither null nor missing. No key says whether the
    // notification was read, even though markNotificationRead replies with this value too.
    return {{"id", otherText}, {"workspace_id", workspaceText}, {"type", "invite_accepted"},
            {"payload", Json::object()}, {"created_at", date}};
}

Json attachmentMetadataValue() {
    // The attachment identifier contains a slash. That is ordinary text in JSON and needs escaping
    // only inside a path, as the downloadAttachment row shows.
    return {{"id", otherText},        {"workspace_id", workspaceText}, {"project_id", projectText},
            {"work_item_id", "work.1"}, {"attachment_id", "att/1"},      {"blob_id", "blob.1"},
            {"filename", "plan.pdf"}, {"content_type", "application/pdf"}, {"byte_size", 12},
            {"created_at", date}};
}

Json declarationValue() {
    // The span is two calendar days without time or zone, unlike the timestamps beside it. The
    // days, kind and mode match availabilityRequest(), so the replies to declareAvailability and
    // changeAvailability repeat what was asked for: limited work travel from 2 to 6 March 2026.
    // Change both together.
    return {{"id", otherText},          {"user_id", otherText},        {"kind", "work_travel"},
            {"availability", "limited"}, {"starts_on", "2026-03-02"},   {"ends_on", "2026-03-06"},
            {"created_at", date},       {"updated_at", date}};
}

AvailabilityDeclarationRequest availabilityRequest() {
    // Serves both the declare and the change row. The request holds no identifier; for a change,
    // the declaration is named by the path alone.
    return {AvailabilityKind::workTravel, AvailabilityMode::limited, CalendarDay{2026, 3, 2}, CalendarDay{2026, 3, 6}};
}

}  // namespace

// The upper-case letters matter: a client that put them into a path unchanged would miss the
// lower-case path in the endpoint table, whereas with digits alone the two forms would look the
// same. The builders above already use these names, which works because the header declares them.
const char* const workspaceText = "AAAAAAAA-0000-4000-8000-00000000000A";
const char* const projectText = "BBBBBBBB-0000-4000-8000-00000000000B";
const char* const otherText = "CCCCCCCC-0000-4000-8000-00000000000C";
// This and the two functions below parse the text again on each call and dereference the result
// unchecked, so the three texts must remain valid UUIDs.
UUID workspace() { return *UUID::parse(workspaceText); }
UUID project() { return *UUID::parse(projectText); }
UUID other() { return *UUID::parse(otherText); }

std::string workspaceJSON() {
    // The project names workspaceText as its workspace, the same identifier as the workspace that
    // lists it. It has no board_mode key, even in the reply to createWorkspace, which asks for a
    // collective board, so those calls succeed only if the client can read a project without one.
    const Json project = {{"id", projectText},           {"workspace_id", workspaceText},
                          {"client_project_id", "p.1"},  {"name", "Launch"},
                          {"created_at", date},          {"updated_at", date},
                          {"latest_sequence", 0}};
    // Members and invites are written as Json::array() because empty braces would not give a list.
    // Five endpoint rows reply with this workspace; listWorkspaces puts brackets around the text
    // to make a list of one.
    return Json{{"id", workspaceText}, {"name", "Ops"}, {"owner_user_id", otherText}, {"role", "owner"},
                {"created_at", date},  {"updated_at", date}, {"members", Json::array()},
                {"invites", Json::array()}, {"projects", Json::array({project})}}
        .dump();
}

std::string envelopeJSON(std::int64_t sequence) {
    // One number feeds the server sequence and both identifiers, so envelopeJSON(43) has sequence
    // 43, event.43 and command.43.
    const std::string n = std::to_string(sequence);
    // The payload is an object whose single key names the kind of event. The fields under it are
    // in camel case, while the envelope around it uses snake case.
    const Json payload = {{"itemMoved",
                           {{"at", date}, {"commandID", "command." + n}, {"id", "event." + n}, {"itemID", "work.1"},
                            {"status", "complete"}}}};
    // The event identifier, command identifier, type and instant appear here and again in the
    // payload. Change them in both places, or the envelope contradicts what it carries.
    return Json{{"schema_version", 1},          {"server_sequence", sequence}, {"event_id", "event." + n},
                {"command_id", "command." + n}, {"workspace_id", workspaceText}, {"project_id", projectText},
                {"event_type", "itemMoved"},    {"occurred_at", date},        {"payload", payload}}
        .dump();
}

std::string teamJSON() { return teamValue().dump(); }

std::string momentumJSON() {
    // Describes a view from which nothing was held back: three requested, none suppressed, and an
    // empty list of reasons.
    const Json status = {{"status_code", 200}, {"requested_count", 3}, {"suppressed_count", 0}, {"suppressed", false},
                         {"reasons", Json::array()}};
    // Both identifiers are lower-case here, unlike in the other replies, so reading has to accept
    // either case. Missing data also takes two forms: tasks_youre_blocking is an empty list, while
    // visible_reason_codes is null.
    return Json{{"workspace_id", lowerText(workspaceText)},
                {"project_id", lowerText(projectText)},
                {"as_of", date},
                {"tasks_blocking_you", Json::array({{{"work_item_id", "work.1"}, {"impact_score", 3}}})},
                {"tasks_youre_blocking", Json::array()},
                {"team_members", Json::array({{{"person_id", "person.1"}, {"visible_reason_codes", nullptr}}})},
                {"privacy", {{"self_or_task_view", status}}}}
        .dump();
}

std::string importResultJSON(const std::string& clientImportID, const std::string& digestText) {
    // Only the import identifier and the digest come from the caller; the rest is fixed. The
    // endpoint rows pass the same identifier that their calls use, and a caller that passes
    // another one gets a result that disagrees with its request.
    return Json{{"contract_version", "dovede.workspace-import-result.v1"},
                {"status", "imported"},
                {"client_import_id", clientImportID},
                {"normalized_content_digest", digestText},
                {"workspace_id", workspaceText},
                {"project_id", projectText},
                {"imported_task_count", 3},
                {"created_at", date}}
        .dump();
}

std::string agentConsentJSON() {
    // The one reconnect has the client kind claude, the same as the kind_hint of the client
    // asking. The authorization, the connection and the agent all carry otherText, so only the
    // keys distinguish them.
    return Json{{"authorization_id", otherText},
                {"expires_at", date},
                {"client", {{"name", "Claude Desktop"}, {"kind_hint", "claude"}, {"redirect_host", "claude.ai"}}},
                {"project", {{"workspace_id", workspaceText}, {"project_id", projectText}, {"name", "Launch"}}},
                {"requested_scopes", Json::array({"dovede.read", "dovede.report"})},
                {"persistence", {{"inactivity_days", 30}}},
                {"reconnects", Json::array({{{"client_kind", "claude"}, {"connection_id", otherText},
                                             {"agent_id", otherText}, {"agent_label", "Scout"}, {"signs_out", true}}})}}
        .dump();
}

std::string agentConnectionJSON() {
    // Uses the client kind codex where the consent reply uses claude. This is a single bare
    // object: the listAgentConnections row wraps it in an object with a connections list, unlike
    // listWorkspaces, whose reply is a list at the top level.
    return Json{{"connection_id", otherText}, {"client_kind", "codex"},   {"label", "Codex on Launch"},
                {"workspace_id", workspaceText}, {"project_id", projectText}, {"scopes", Json::array({"dovede.read"})},
                {"status", "awaiting_verification"}, {"created_at", date}}
        .dump();
}

std::string agentConnectionSetupJSON() {
    // Steps and install links are both keyed by client kind, and only claude has entries, so a
    // lookup for codex finds nothing in either.
    return Json{{"mcp_url", "https://dovede.example/mcp"},
                {"server_name", "dovede"},
                {"project_name", "Launch"},
                {"clients", {{"claude", Json::array({"Open Settings", "Add a connector"})}}},
                {"install_links", {{"claude", "https://claude.ai/settings/connectors"}}}}
        .dump();
}

// Each row holds a name, the HTTP method, the path with its query, the keys of the request body,
// the reply and the call to make. The key column names top-level keys only: shareLocalProject
// lists project but nothing inside it. The keys of a list stand in alphabetical order, which is
// the order in which nlohmann's default object yields them, so keep a new list sorted.
std::vector<EndpointCase> endpointCases() {
    // The calls pass UUID values parsed from the upper-case texts while the expected paths are
    // lower-case, so a row matches only if the client writes UUIDs in lower case.
    const std::string W = lowerText(workspaceText);
    const std::string P = lowerText(projectText);
    const std::string X = lowerText(otherText);
    const std::string projectPath = "/api/v1/workspaces/" + W + "/projects/" + P;
    const std::string workspaceReply = workspaceJSON();
    const std::string teamReply = teamJSON();
    const std::string noContent;
    using Keys = std::vector<std::string>;
    // Marks a row that names no body keys, which includes some POST and PUT rows, such as
    // restoreWorkspace and linkTeamToCompany. Where a body is expected, an unset value is not
    // treated alike everywhere: createTeam without a creation identifier drops client_creation_id,
    // but moveWorkspaceOwner without a team still lists owner_team_id.
    const std::optional<Keys> none;
    using Client = SharedWorkspaceAPIClienting;

    // The lambdas capture nothing and take their UUIDs from workspace(), project() and other(), so
    // they stay callable after W, P and X have gone out of scope.
    return {
        {"listWorkspaces", "GET", "/api/v1/workspaces", none, "[" + workspaceReply + "]",
         [](Client& c, std::string t) { return succeeded(c.listWorkspaces(t)); }},
        {"createWorkspace", "POST", "/api/v1/workspaces", Keys{"board_mode", "client_creation_id", "name", "owner_team_id"},
         workspaceReply,
         [](Client& c, std::string t) {
             // other() is passed twice, so the creation identifier and the owner team carry the
             // same UUID. Both are set, and the row therefore lists both keys.
             return succeeded(c.createWorkspace({"Ops", ProjectBoardMode::collective, other(), other()}, t));
         }},
        {"shareLocalProject", "POST", "/api/v1/workspaces/share-local-project",
         Keys{"board_mode", "events", "project", "workspace_name"}, workspaceReply,
         [](Client& c, std::string t) {
             // The request has five members but the row lists four keys: the one left as
             // std::nullopt is expected to stay out of the body, while the empty event list is
             // still sent.
             ShareLocalProjectRequest request{"Launch", {ProjectID("p.1"), "Launch", std::nullopt, std::nullopt}, {},
                                              std::nullopt, ProjectBoardMode::personal};
             return succeeded(c.shareLocalProject(request, t));
         }},
        {"listEvents", "GET", projectPath + "/events?after_sequence=42", none, "[" + envelopeJSON(43) + "]",
         [](Client& c, std::string t) { return succeeded(c.listEvents(workspace(), project(), 42, t)); }},
        {"listEvents with a board mode", "GET", projectPath + "/events?after_sequence=0", none, "[]",
         [](Client& c, std::string t) {
             // The board mode shows in none of the row's columns: the method and path have the
             // same form as for the call without a mode, so it must not add a query key. Sequence
             // 0 is written out and not left off, and the reply is an empty list.
             return succeeded(c.listEvents(workspace(), project(), 0, ProjectBoardMode::collective, t));
         }},
        {"appendCommand", "POST", projectPath + "/events", Keys{"base_sequence", "command", "producer_contract"},
         R"({"events":[)" + envelopeJSON(8) + R"(],"latest_sequence":8})",
         [](Client& c, std::string t) {
             // The numbers follow one append: the command is command.8 on base sequence 7, and the
             // reply holds envelopeJSON(8), whose event names command.8, work.1 and the status
             // complete, with latest_sequence 8. Change the number in the command, the base and
             // the reply together.
             WorkspaceCommand command =
                 WorkspaceCommand::MoveItem{WorkspaceCommandID("command.8"), WorkItemID("work.1"), WorkStatus::complete};
             // No argument corresponds by name to producer_contract, so the client has to supply
             // that key itself. The board mode has no key of its own in the list.
             return succeeded(c.appendCommand(workspace(), project(), 7, command, ProjectBoardMode::collective, t));
         }},
        {"appendCommand of a decision", "POST", projectPath + "/events",
         Keys{"base_sequence", "basis", "command", "producer_contract"},
         R"({"events":[)" + envelopeJSON(8) + R"(],"latest_sequence":8})",
         [](Client& c, std::string t) {
             WorkspaceCommand command = WorkspaceCommand::ClearBlocker{WorkspaceCommandID("command.8"), WorkItemID("work.1")};
             // The basis is what adds the basis key to the body; the rest of the key list is that
             // of the plain append. Its closing 7 equals the base sequence of the call. The reply
             // reuses envelopeJSON(8), so it agrees with the command in identifier but holds an
             // itemMoved event, not the clearing of a blocker.
             DecisionBasis basis{DecisionBasis::OnBlocker{WorkItemID("work.1"), std::nullopt, true}, 7};
             return succeeded(c.appendCommand(workspace(), project(), 7, command, basis, ProjectBoardMode::personal, t));
         }},
        {"deleteWorkspace", "DELETE", "/api/v1/workspaces/" + W, none, noContent,
         [](Client& c, std::string t) { return succeeded(c.deleteWorkspace(workspace(), t)); }},
        {"restoreWorkspace", "POST", "/api/v1/workspaces/" + W + "/restore", none, workspaceReply,
         [](Client& c, std::string t) { return succeeded(c.restoreWorkspace(workspace(), t)); }},
        {"leaveWorkspace", "DELETE", "/api/v1/workspaces/" + W + "/members/me", none, noContent,
         [](Client& c, std::string t) { return succeeded(c.leaveWorkspace(workspace(), t)); }},
        {"transferOwnership", "POST", "/api/v1/workspaces/" + W + "/transfer-ownership",
         Keys{"leave", "new_owner_user_id"}, noContent,
         [](Client& c, std::string t) { return succeeded(c.transferOwnership(workspace(), other(), true, t)); }},
        {"moveWorkspaceOwner", "POST", "/api/v1/workspaces/" + W + "/owner",
         Keys{"confirm_attachment_deletion", "owner_team_id"},
         Json{{"workspace_id", workspaceText}, {"owner_team_id", nullptr}, {"attachments_deleted", 2}}.dump(),
         [](Client& c, std::string t) { return succeeded(c.moveWorkspaceOwner(workspace(), std::nullopt, false, t)); }},
        {"createInvite", "POST", "/api/v1/workspaces/" + W + "/invites", Keys{"email"}, inviteValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.createInvite(workspace(), " Bo@Example.com ", t)); }},
        {"listPendingInvites", "GET", "/api/v1/workspaces/invites/pending", none,
         Json::array({inviteValue()}).dump(),
         [](Client& c, std::string t) { return succeeded(c.listPendingInvites(t)); }},
        {"acceptInvite", "POST", "/api/v1/workspaces/invites/" + X + "/accept", none, workspaceReply,
         [](Client& c, std::string t) { return succeeded(c.acceptInvite(other(), t)); }},
        {"listPendingCompanyInvitations", "GET", "/api/v1/yondel/invitations/pending", none,
         Json{{"invitations", Json::array({{{"id", otherText}, {"company_id", workspaceText}, {"company_name", "Acme"},
                                             {"invited_email", "bo@example.com"}, {"expires_at", date},
                                             {"created_at", date}}})}}
             .dump(),
         [](Client& c, std::string t) { return succeeded(c.listPendingCompanyInvitations(t)); }},
        {"acceptCompanyInvitation", "POST", "/api/v1/yondel/invitations/" + W + "/" + X + "/accept", Keys{"request_id"},
         Json{{"company_id", workspaceText}, {"replayed", false}}.dump(),
         [](Client& c, std::string t) { return succeeded(c.acceptCompanyInvitation(workspace(), other(), t)); }},
        {"listNotifications", "GET", "/api/v1/workspaces/notifications", none,
         Json::array({notificationValue()}).dump(),
         [](Client& c, std::string t) { return succeeded(c.listNotifications(t)); }},
        {"markNotificationRead", "POST", "/api/v1/workspaces/notifications/" + X + "/read", none,
         notificationValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.markNotificationRead(other(), t)); }},
        {"listTeams", "GET", "/api/v1/teams", none, "[" + teamReply + "]",
         [](Client& c, std::string t) { return succeeded(c.listTeams(t)); }},
        {"createTeam", "POST", "/api/v1/teams", Keys{"client_creation_id", "name"}, teamReply,
         [](Client& c, std::string t) { return succeeded(c.createTeam("Core", other(), t)); }},
        {"createTeam without a creation identifier", "POST", "/api/v1/teams", Keys{"name"}, teamReply,
         [](Client& c, std::string t) { return succeeded(c.createTeam("Core", std::nullopt, t)); }},
        {"createTeamInvite", "POST", "/api/v1/teams/" + X + "/invites", Keys{"email"}, teamInviteValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.createTeamInvite(other(), "bo@example.com", t)); }},
        {"listPendingTeamInvites", "GET", "/api/v1/teams/invites/pending", none,
         Json::array({teamInviteValue()}).dump(),
         [](Client& c, std::string t) { return succeeded(c.listPendingTeamInvites(t)); }},
        {"acceptTeamInvite", "POST", "/api/v1/teams/invites/" + X + "/accept", none, teamReply,
         [](Client& c, std::string t) { return succeeded(c.acceptTeamInvite(other(), t)); }},
        {"linkTeamToCompany", "PUT", "/api/v1/teams/" + X + "/company-link", none, teamReply,
         [](Client& c, std::string t) { return succeeded(c.linkTeamToCompany(other(), t)); }},
        {"unlinkTeamFromCompany", "DELETE", "/api/v1/teams/" + X + "/company-link", none, teamReply,
         [](Client& c, std::string t) { return succeeded(c.unlinkTeamFromCompany(other(), t)); }},
        {"leaveTeam", "POST", "/api/v1/teams/" + X + "/leave", none, noContent,
         [](Client& c, std::string t) { return succeeded(c.leaveTeam(other(), t)); }},
        {"deleteTeam", "DELETE", "/api/v1/teams/" + X, none, noContent,
         [](Client& c, std::string t) { return succeeded(c.deleteTeam(other(), t)); }},
        {"updateTeamMemberRole", "PATCH", "/api/v1/teams/" + X + "/members/" + W + "/role", Keys{"role"}, teamReply,
         [](Client& c, std::string t) {
             // other() is the team and workspace() the member here. Using two different UUIDs
             // makes their order visible: swapped, they would give a path with W as the team and X
             // as the member, which does not match.
             return succeeded(c.updateTeamMemberRole(other(), workspace(), SharedWorkspaceRole::member, t));
         }},
        {"updateTeamCreationPolicy", "PATCH", "/api/v1/teams/" + X + "/policy", Keys{"project_creation_policy"},
         teamReply,
         [](Client& c, std::string t) { return succeeded(c.updateTeamCreationPolicy(other(), TeamCreationPolicy::owners, t)); }},
        {"createAttachmentUpload", "POST", projectPath + "/attachments/uploads",
         Keys{"byte_size", "content_type", "filename", "work_item_id"},
         Json{{"upload_id", otherText}, {"attachment_id", "att.1"}, {"blob_id", "blob.1"}, {"object_key", "k"},
              {"upload_url", "https://storage.example.com/k?sig=1"}, {"upload_url_expires_at", date},
              {"required_headers", Json::object()}}
             .dump(),
         [](Client& c, std::string t) {
             // Six members but four keys: the two left as std::nullopt are expected to be missing
             // from the body, not sent as null.
             AttachmentUploadCreateRequest request{WorkItemID("work.1"), "plan.pdf", "application/pdf", 12,
                                                   std::nullopt, std::nullopt};
             return succeeded(c.createAttachmentUpload(workspace(), project(), request, t));
         }},
        {"completeAttachmentUpload", "POST", projectPath + "/attachments/uploads/" + X + "/complete", none,
         attachmentMetadataValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.completeAttachmentUpload(workspace(), project(), other(), t)); }},
        {"downloadAttachment", "GET", projectPath + "/attachments/att%2F1%20x/download", none,
         Json{{"download_url", "https://storage.example.com/k"}, {"download_url_expires_at", date},
              {"filename", "plan.pdf"}, {"content_type", "application/pdf"}, {"byte_size", 12}}
             .dump(),
         [](Client& c, std::string t) {
             // The identifier must become a single path segment: the slash turns into %2F, so it
             // does not split the path, and the space into %20, not a plus sign. The
             // readAgentTaskRevision row does the same with a question mark, which unescaped would
             // begin the query.
             return succeeded(c.downloadAttachment(workspace(), project(), AttachmentID("att/1 x"), t));
         }},
        {"deleteAttachment", "DELETE", projectPath + "/attachments/note_v1.2~x", none,
         Json{{"attachment_id", "note_v1.2~x"}, {"deleted_at", date}}.dump(),
         [](Client& c, std::string t) {
             // The counterpart of the escaping row above: underscore, dot and tilde are unreserved
             // characters in a URL and must reach the path unchanged.
             return succeeded(c.deleteAttachment(workspace(), project(), AttachmentID("note_v1.2~x"), t));
         }},
        {"listMyAvailability", "GET", "/api/v1/availability/me", none, Json::array({declarationValue()}).dump(),
         [](Client& c, std::string t) { return succeeded(c.listMyAvailability(t)); }},
        {"declareAvailability", "POST", "/api/v1/availability/me",
         Keys{"availability", "ends_on", "kind", "starts_on"}, declarationValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.declareAvailability(availabilityRequest(), t)); }},
        {"changeAvailability", "PUT", "/api/v1/availability/me/" + X, Keys{"availability", "ends_on", "kind", "starts_on"},
         declarationValue().dump(),
         [](Client& c, std::string t) { return succeeded(c.changeAvailability(other(), availabilityRequest(), t)); }},
        {"removeAvailability", "DELETE", "/api/v1/availability/me/" + X, none, noContent,
         [](Client& c, std::string t) { return succeeded(c.removeAvailability(other(), t)); }},
        {"listWorkspaceAvailability", "GET", "/api/v1/workspaces/" + W + "/availability", none,
         Json::array({{{"id", otherText}, {"user_id", otherText}, {"kind", "holiday"}, {"availability", "unavailable"},
                       {"starts_on", "2028-02-29"}, {"ends_on", "2028-03-01"}, {"email", "bo@example.com"}}})
             .dump(),
         [](Client& c, std::string t) { return succeeded(c.listWorkspaceAvailability(workspace(), t)); }},
        {"worldModelMomentum", "GET", "/api/v1/workspaces/" + W + "/world-model/momentum?project_id=" + P, none,
         momentumJSON(),
         [](Client& c, std::string t) { return succeeded(c.worldModelMomentum(workspace(), project(), std::nullopt, t)); }},
        {"worldModelMomentum as of a moment", "GET",
         "/api/v1/workspaces/" + W + "/world-model/momentum?project_id=" + P + "&as_of=2026-03-01T09:30:00Z", none,
         momentumJSON(),
         [](Client& c, std::string t) {
             // The moment is parsed from the same text that the expected query ends with, so the
             // client has to write it back identically: whole seconds, a closing Z, and colons
             // that are not percent-encoded. The as_of key comes after project_id.
             return succeeded(c.worldModelMomentum(workspace(), project(), *iso8601::parseInternetDateTime(date, false), t));
         }},
        {"readAgentConsent", "GET", "/api/v1/agent-connections/authorizations/" + X, none, agentConsentJSON(),
         [](Client& c, std::string t) { return succeeded(c.readAgentConsent(other(), t)); }},
        {"decideAgentConsent approving", "POST", "/api/v1/agent-connections/authorizations/" + X + "/decision",
         Keys{"client_kind", "decision", "new_agent_label", "scopes"},
         Json{{"redirect_to", "https://claude.ai/back?code=1"}, {"expires_at", date}}.dump(),
         [](Client& c, std::string t) {
             // An approval sends everything it was given: the client kind, both scopes and the
             // label for a new agent, next to the decision itself. The row therefore lists four
             // keys.
             auto decision = AgentConsentDecision::make(true, AgentConnectionClientKind::claude,
                                                        {"dovede.read", "dovede.report"}, "Claude on Launch");
             return succeeded(c.decideAgentConsent(other(), decision, t));
         }},
        {"decideAgentConsent declining", "POST", "/api/v1/agent-connections/authorizations/" + X + "/decision",
         Keys{"decision"}, Json{{"redirect_to", "https://claude.ai/back?error=denied"}, {"expires_at", date}}.dump(),
         [](Client& c, std::string t) {
             // A refusal is made with a kind, a scope and a label as well, yet the row lists only
             // the decision key, so none of the three may reach the server.
             auto decision = AgentConsentDecision::make(false, AgentConnectionClientKind::claude, {"dovede.read"}, "x");
             return succeeded(c.decideAgentConsent(other(), decision, t));
         }},
        {"listAgentConnections", "GET", "/api/v1/agent-connections", none,
         R"({"connections":[)" + agentConnectionJSON() + "]}",
         [](Client& c, std::string t) { return succeeded(c.listAgentConnections(std::nullopt, t)); }},
        {"listAgentConnections of a project", "GET", "/api/v1/agent-connections?project_id=" + P, none,
         R"({"connections":[]})",
         [](Client& c, std::string t) { return succeeded(c.listAgentConnections(project(), t)); }},
        {"agentConnectionSetup", "GET", "/api/v1/agent-connections/setup?workspace_id=" + W + "&project_id=" + P, none,
         agentConnectionSetupJSON(),
         [](Client& c, std::string t) { return succeeded(c.agentConnectionSetup(workspace(), project(), t)); }},
        {"disconnectAgentConnection", "DELETE", "/api/v1/agent-connections/" + X, none, noContent,
         [](Client& c, std::string t) { return succeeded(c.disconnectAgentConnection(other(), t)); }},
        {"agentEnablement", "GET", projectPath + "/agent-enablement", none,
         R"({"enabled":false,"eligible":false,"reason":"has_history"})",
         [](Client& c, std::string t) { return succeeded(c.agentEnablement(workspace(), project(), t)); }},
        {"enableAgentReporting", "POST", projectPath + "/agent-enablement", none, R"({"event_contract_version":5})",
         [](Client& c, std::string t) { return succeeded(c.enableAgentReporting(workspace(), project(), t)); }},
        {"readAgentTaskRevision", "GET", projectPath + "/agent-tasks/task%3F1", none,
         R"({"revision":"r7","status":"in_progress","agent_work":{"execution":{"running":{"id":"attempt.1"}}}})",
         [](Client& c, std::string t) { return succeeded(c.readAgentTaskRevision(workspace(), project(), "task?1", t)); }},
        {"sendAgentStop", "POST", projectPath + "/agent-operations",
         Keys{"attempt_id", "command_id", "expected_revision", "operation", "protocol_version", "task_id"}, noContent,
         [](Client& c, std::string t) {
             // The last member is the attempt to stop, and it accounts for the attempt_id key that
             // the reopen row lacks. The operation and protocol_version keys match no argument, so
             // the client fills them in. The task is named in the body, and the path stops at
             // agent-operations for either operation.
             return succeeded(c.sendAgentStop({other(), "task.1", "r7", other()}, workspace(), project(), t));
         }},
        {"sendAgentReopen", "POST", projectPath + "/agent-operations",
         Keys{"command_id", "expected_revision", "operation", "protocol_version", "task_id"}, noContent,
         [](Client& c, std::string t) {
             // With no attempt given, the attempt_id key must be missing altogether. The revision
             // r7 is the one that the readAgentTaskRevision row replies with.
             return succeeded(c.sendAgentReopen({other(), "task.1", "r7", std::nullopt}, workspace(), project(), t));
         }},
        {"createWorkspaceImport", "POST", "/api/v1/workspaces/imports", Keys{"client_import_id"},
         importResultJSON(otherText, digest),
         [](Client& c, std::string t) {
             // The body arrives already encoded as text, and its one key is the only one the row
             // lists, so the client may not add keys of its own. The identifier passed as a value,
             // the one inside the encoded text and the one in the reply are all otherText.
             EncodedWorkspaceImportRequest request{other(), digest,
                                                   Json{{"client_import_id", otherText}}.dump()};
             return succeeded(c.createWorkspaceImport(request, t));
         }},
        {"getWorkspaceImport", "GET", "/api/v1/workspaces/imports/" + X, none, importResultJSON(otherText, digest),
         [](Client& c, std::string t) { return succeeded(c.getWorkspaceImport(other(), t)); }},
    };
}

// Each row gives a name, a status, a body and the error they should become. A known code counts
// only together with its own status: WORKSPACE_DELETED is special with 410 but a plain server
// error with 409, and COMMAND_INVALID with 422 but not with 400. Codes are compared with case, and
// an unknown or missing code falls back to a server error that keeps the message.
std::vector<ServerErrorCase> serverErrorCases() {
    using Code = RuleRefusalCode;
    // Shared with the lower-case code row, where the number is present and valid but must be
    // ignored because the code is not recognised.
    const Json latest = {{"latest_sequence", 42}};
    // A missing field and one of the wrong type end differently. STALE_SEQUENCE without its number
    // keeps the server's message, Behind., but with the number as text the whole detail counts as
    // unreadable and the general text with the status is used. A code that is a number has the
    // same effect, while a null code merely counts as none. CLIENT_UPDATE_REQUIRED without a
    // version falls back to 3. The rows for 199 and 300 lie just outside the 2xx range on either
    // side.
    std::vector<ServerErrorCase> cases = {
        {"batch restart", 409, errorBody("BATCH_RESTART_REQUIRED", "m"), Error::baselineRestartRequired()},
        {"stale sequence", 409, errorBody("STALE_SEQUENCE", "m", latest), Error::staleSequence(42)},
        {"stale sequence without its number", 409, errorBody("STALE_SEQUENCE", "Behind."), Error::server(409, "Behind.")},
        {"stale sequence with a text number", 409, errorBody("STALE_SEQUENCE", "m", {{"latest_sequence", "42"}}),
         Error::server(409, "Workspace request failed with status 409.")},
        {"decision overtaken", 409,
         errorBody("DECISION_OVERTAKEN", "m",
                   {{"change", {{"act", "challenged"}, {"actor_person_id", "person.ann"}, {"command_id", "command.9"}}}}),
         Error::decisionOvertaken("challenged", "person.ann", "command.9", "m")},
        {"decision overtaken by a blocker's clearing", 409,
         errorBody("DECISION_OVERTAKEN", "m", {{"change", {{"act", "clearedBlocker"}, {"actor_person_id", nullptr}}}}),
         Error::decisionOvertaken("clearedBlocker", std::nullopt, std::nullopt, "m")},
        {"team grant holds", 409, errorBody("TEAM_GRANT_HOLDS", "m"), Error::teamGrantHolds()},
        {"last team owner", 409, errorBody("LAST_TEAM_OWNER", "m"), Error::lastTeamOwner()},
        {"downgrade deletes attachments", 409, errorBody("DOWNGRADE_DELETES_ATTACHMENTS", "m"),
         Error::downgradeDeletesAttachments()},
        {"workspace deleted", 410, errorBody("WORKSPACE_DELETED", "m"), Error::workspaceDeleted()},
        {"workspace deleted with 409", 409, errorBody("WORKSPACE_DELETED", "Gone."), Error::server(409, "Gone.")},
        {"command invalid", 422, errorBody("COMMAND_INVALID", "Bad command."), Error::commandInvalid("Bad command.")},
        {"command invalid with 400", 400, errorBody("COMMAND_INVALID", "Bad."), Error::server(400, "Bad.")},
        {"422 without a code", 422, errorBody(nullptr, "Nope."), Error::server(422, "Nope.")},
        {"client update", 426, errorBody("CLIENT_UPDATE_REQUIRED", "m", {{"required_event_contract_version", 6}}),
         Error::clientUpdateRequired(6)},
        {"client update without a version", 426, errorBody("CLIENT_UPDATE_REQUIRED", "m"), Error::clientUpdateRequired(3)},
        {"426 without a code", 426, errorBody(nullptr, "Update."), Error::server(426, "Update.")},
        {"lower-case code", 409, errorBody("stale_sequence", "m", latest), Error::server(409, "m")},
        {"null code", 500, Json{{"detail", {{"code", nullptr}, {"message", "Down."}}}}.dump(), Error::server(500, "Down.")},
        {"unknown code", 400, errorBody("SOMETHING", "Said so."), Error::server(400, "Said so.")},
        {"401 is not special", 401, errorBody(nullptr, "Signed out."), Error::server(401, "Signed out.")},
        {"detail is a string", 400, R"({"detail":"bad"})", Error::server(400, "Workspace request failed with status 400.")},
        {"detail is a list", 422, R"({"detail":[{"msg":"x"}]})", Error::server(422, "Workspace request failed with status 422.")},
        {"message missing", 409, R"({"detail":{"code":"TEAM_GRANT_HOLDS"}})",
         Error::server(409, "Workspace request failed with status 409.")},
        {"code not a string", 409, R"({"detail":{"code":7,"message":"m"}})",
         Error::server(409, "Workspace request failed with status 409.")},
        {"not JSON", 502, "<html>Bad gateway</html>", Error::server(502, "Workspace request failed with status 502.")},
        {"empty body", 503, "", Error::server(503, "Workspace request failed with status 503.")},
        {"status 300", 300, errorBody(nullptr, "Moved."), Error::server(300, "Moved.")},
        {"status 199", 199, errorBody(nullptr, "Early."), Error::server(199, "Early.")},
    };
    // Every rule code with its own status is a refusal; with the other status it is not.
    for (const auto& entry : EnumTraits<Code>::cases) {
        // Copied into a string because it serves as the case name and, through c_str(), as the
        // code for errorBody(), which needs a terminated text.
        const std::string raw(entry.raw);
        // The loop runs over the enum's own table, so a new rule code gets its two cases without a
        // new row, as long as httpStatus() knows it.
        const long own = httpStatus(entry.value);
        // Picks a status that is certain to be wrong for this code: 409 when its own is 403, and
        // 403 in every other case.
        const long otherStatus = own == 403 ? 409 : 403;
        // With its own status the code becomes a refusal that keeps the rule and the server's
        // message.
        cases.push_back({raw, own, errorBody(raw.c_str(), "Refused."), Error::refusedByRule(entry.value, "Refused.")});
        // The body is the same as in the case before; only the status differs, and that alone must
        // turn the refusal into a plain server error with the message kept.
        cases.push_back({raw + " with the other status", otherStatus, errorBody(raw.c_str(), "Refused."),
                         Error::server(otherStatus, "Refused.")});
    }
    return cases;
}

std::vector<AgentRefusalCase> agentRefusalCases() {
    // The expected value is just the status and, where there is one, the code; a message or
    // general text plays no part. Keys besides the code, such as latest, are ignored. A code that
    // is not a string, a detail that is a text or empty, and a body that is not JSON at all leave
    // the code unset, and the status survives in each case.
    return {
        {"revision conflict with more keys", 409, R"({"detail":{"code":"REVISION_CONFLICT","latest":"r9"},"x":1})",
         {409, "REVISION_CONFLICT"}},
        {"detail is a string", 403, R"({"detail":"Forbidden"})", {403, std::nullopt}},
        {"html", 502, "<html>Bad gateway</html>", {502, std::nullopt}},
        {"detail is empty", 404, R"({"detail":{}})", {404, std::nullopt}},
        {"empty object", 422, "{}", {422, std::nullopt}},
        {"agents off", 404, R"({"detail":{"code":"AGENT_TASKS_UNAVAILABLE"}})", {404, "AGENT_TASKS_UNAVAILABLE"}},
        {"code is a number", 409, R"({"detail":{"code":5}})", {409, std::nullopt}},
        {"signed out", 401, "", {401, std::nullopt}},
    };
}

// Rows give a name, the operation, a status, a body, the text of the header that limits the rate,
// and the expected error. The operation matters for replies that cannot be classified: a create
// becomes unexpectedResponseMayHaveBeenSent, since the import may already have reached the server,
// while a get changes nothing there and becomes serverFailure.
std::vector<ImportErrorCase> importErrorCases() {
    using Op = WorkspaceImportOperation;
    // Covers the kinds that carry no data; a rate limit carries its seconds and is made by
    // rateLimited() instead.
    auto of = [](Kind kind) { return WorkspaceImportAPIError::of(kind); };
    // Gives a detail with a code and no message, so these errors must be told apart without any
    // message text.
    auto coded = [](const char* code) { return Json{{"detail", {{"code", code}}}}.dump(); };
    // A readable detail object without a code, which leaves the decision to the status and the
    // operation.
    const std::string none = R"({"detail":{}})";
    // The statuses 401 and 429 win over a listed code, as the rows with IMPORTS_DISABLED show,
    // whereas with 500 the code wins. A wait is read as a whole number of seconds: +7 gives 7, but
    // a leading space or a date gives 0. It is cut at the top only, so 86400 becomes 3600 while -5
    // stays -5. IMPORT_RECEIPT_NOT_FOUND has its own meaning on a get alone; on a create it counts
    // as unexpected.
    return {
        {"401 ignores the code", Op::create, 401, coded("IMPORTS_DISABLED"), {}, of(Kind::unauthenticated)},
        {"413", Op::create, 413, none, {}, of(Kind::payloadTooLarge)},
        {"429 with seconds", Op::create, 429, coded("IMPORTS_DISABLED"), "120", WorkspaceImportAPIError::rateLimited(120)},
        {"429 with a date", Op::get, 429, none, "Wed, 21 Oct 2026 07:28:00 GMT", WorkspaceImportAPIError::rateLimited(0)},
        {"429 without the header", Op::create, 429, none, {}, WorkspaceImportAPIError::rateLimited(0)},
        {"429 negative", Op::create, 429, none, "-5", WorkspaceImportAPIError::rateLimited(-5)},
        {"429 plus sign", Op::create, 429, none, "+7", WorkspaceImportAPIError::rateLimited(7)},
        {"429 leading space", Op::create, 429, none, " 7", WorkspaceImportAPIError::rateLimited(0)},
        {"429 a day is cut to an hour", Op::create, 429, none, "86400", WorkspaceImportAPIError::rateLimited(3600)},
        {"receipt missing on get", Op::get, 404, coded("IMPORT_RECEIPT_NOT_FOUND"), {}, of(Kind::receiptNotFound)},
        {"receipt missing on create", Op::create, 404, coded("IMPORT_RECEIPT_NOT_FOUND"), {},
         of(Kind::unexpectedResponseMayHaveBeenSent)},
        {"404 without a code on get", Op::get, 404, none, {}, of(Kind::serverFailure)},
        {"404 without a code on create", Op::create, 404, none, {}, of(Kind::unexpectedResponseMayHaveBeenSent)},
        {"500 with a listed code", Op::create, 500, coded("IMPORTS_DISABLED"), {}, of(Kind::importsDisabled)},
        {"503 without a code", Op::create, 503, "", {}, of(Kind::serverFailure)},
        {"workspace limit", Op::create, 403, coded("WORKSPACE_LIMIT"), {}, of(Kind::workspaceLimit)},
        {"team not found", Op::create, 404, coded("TEAM_NOT_FOUND"), {}, of(Kind::teamAuthorityChanged)},
        {"team creation restricted", Op::create, 403, coded("TEAM_CREATION_RESTRICTED"), {}, of(Kind::teamAuthorityChanged)},
        {"team owner required", Op::create, 403, coded("TEAM_OWNER_REQUIRED"), {}, of(Kind::teamAuthorityChanged)},
        {"collective disabled", Op::create, 403, coded("COLLECTIVE_PROJECTS_DISABLED"), {}, of(Kind::collectiveUnavailable)},
        {"collective import", Op::create, 400, coded("COLLECTIVE_IMPORT_NOT_SUPPORTED"), {}, of(Kind::collectiveUnavailable)},
        {"validation", Op::create, 422, coded("IMPORT_VALIDATION_FAILED"), {}, of(Kind::validationRejected)},
        {"digest mismatch", Op::create, 400, coded("IMPORT_DIGEST_MISMATCH"), {}, of(Kind::digestMismatch)},
        {"id reused", Op::create, 409, coded("IMPORT_ID_REUSED"), {}, of(Kind::digestConflict)},
        {"import failed", Op::get, 400, coded("IMPORT_FAILED"), {}, of(Kind::serverFailure)},
        {"validation items on create", Op::create, 400, R"({"detail":[{"msg":"x"}]})", {},
         of(Kind::unexpectedResponseMayHaveBeenSent)},
        {"validation items on get", Op::get, 400, R"({"detail":[{"msg":"x"}]})", {}, of(Kind::serverFailure)},
        {"lower-case code", Op::create, 400, coded("imports_disabled"), {}, of(Kind::unexpectedResponseMayHaveBeenSent)},
    };
}

// Storage replies are not read as JSON with a detail object: the body itself is the message. The
// second column tells an upload from a download, which decides the wording of the general text
// used when the body offers no message.
std::vector<StorageErrorCase> storageErrorCases() {
    // A text body is passed on exactly as received, so the spaces and the line break around
    // expired must survive. The two bytes FF and FE can never occur in UTF-8, so that body cannot
    // serve as a message and the general text with status 500 takes its place. Their length is
    // passed explicitly to the string.
    return {
        {"upload with a text body", "upload", 403, "<Error>AccessDenied</Error>",
         Error::server(403, "<Error>AccessDenied</Error>")},
        {"upload with an empty body", "upload", 403, "", Error::server(403, "Attachment upload failed with status 403.")},
        {"upload with bytes that are not UTF-8", "upload", 500, std::string("\xff\xfe", 2),
         Error::server(500, "Attachment upload failed with status 500.")},
        {"download with an empty body", "download", 404, "",
         Error::server(404, "Attachment download failed with status 404.")},
        {"download with a text body untrimmed", "download", 410, " expired \n", Error::server(410, " expired \n")},
    };
}

}  // namespace dovede::testing::SharedWorkspaceWireCases
