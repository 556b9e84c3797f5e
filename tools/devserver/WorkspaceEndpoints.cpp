#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "core/json/DecodingError.hpp"
#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/sync/DecisionBasisJson.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/commands/CommandAuthorship.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/projections/teams/MemberOwnerPeople.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/people/AccountPersonWrites.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/answers/EventListingAnswer.hpp"
#include "devserver/answers/LargeAnswerTurns.hpp"
#include "devserver/front/ConnectionRest.hpp"
#include "devserver/front/SendAgainFirst.hpp"
#include "devserver/logs/RefusedAppendRows.hpp"
#include "devserver/bodies/JsonListStream.hpp"
#include "devserver/bodies/KeyedTextHash.hpp"
#include "devserver/people/PersonRecordRules.hpp"
#include "devserver/texts/WrittenTextRules.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// An append of an account that has as many under way as it may: sent again after the
// pause, it is taken as usual (the application keeps the change until then).
// A change that names someone other than its sender as its writer.
AppendRefusal anotherWritersRefusal() {
    return AppendRefusal{403, "AUTHOR_OF_ANOTHER_PERSON",
                         "This change names someone else as its writer: a change to a shared project is recorded as "
                         "written by the member who sends it.",
                         std::nullopt};
}

// How long a deleted workspace can be restored, in whole seconds.
constexpr std::int64_t restoreWindow = static_cast<std::int64_t>(WorkspaceLifecycle::retention);

class WorkspaceEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using Access = WorkspaceAreaContext::Access;

    void listWorkspaces(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        // A deleted workspace stays listed while it can be restored, so its members' apps
        // keep their copies and show it as recently deleted.
        for (const auto& workspace : db.workspacesOf(user.id, shared.now() - restoreWindow)) {
            out.push_back(shared.workspaceJSON(workspace, user.id));
        }
        answer(response, out);
    }

    void postWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        if (nameHasControl(*body, "name")) return fail(response, 422, controlInNameSentence, "INVALID_NAME");
        auto name = nameField(*body, "name");
        auto boardMode = stringField(*body, "board_mode");
        auto creationText = stringField(*body, "client_creation_id");
        auto creationID = creationText ? recordID(*creationText) : std::nullopt;
        if (!name || !boardMode || !isBoardMode(*boardMode) || !creationID) {
            fail(response, 422, "A workspace needs a name, a board mode and a creation id.", "COMMAND_INVALID");
            return;
        }
        std::optional<std::string> ownerTeam;
        if (body->contains("owner_team_id") && !(*body)["owner_team_id"].is_null()) {
            ownerTeam = shared.creatingTeam(user, (*body)["owner_team_id"], response);
            if (!ownerTeam) return;
        }
        // A repeated creation (a retry after a lost answer) gets the workspace it made.
        if (auto existing = db.workspaceByCreation(user.id, *creationID)) {
            shared.answerWorkspace(response, *existing, user.id);
            return;
        }
        auto created = shared.createWorkspace(user, *name, *boardMode, newID(), *name, creationID, {});
        if (created && ownerTeam) db.setOwnerTeam(*created, ownerTeam, shared.now());
        if (!created) created = db.workspaceByCreation(user.id, *creationID);
        if (!created) {
            fail(response, 500, "The workspace could not be saved.", std::nullopt);
            return;
        }
        shared.answerWorkspace(response, *created, user.id);
    }

    // The uploaded history as it is read, an event at a time: the events, or the first
    // fault found in them.
    struct UploadedEvents {
        // In parts of `WorkspaceAreaContext::eventsPerPart`, so each part can be let go once
        // its envelopes are made.
        std::vector<std::vector<WorkspaceEvent>> parts;
        // The event ids read so far, under a key the client cannot know (ids are its text).
        std::unordered_set<std::string, KeyedTextHash> seen;
        std::optional<std::string> fault;
        // The uploader, the new workspace's one member.
        PersonWriteContext writers;

        void start() {
            parts.clear();
            seen.clear();
            fault.reset();
        }
        void add(const Json& item) {
            if (fault) return;
            try {
                if (!item.is_object()) {
                    fault = "Each event must be an object.";
                    return;
                }
                WorkspaceEvent event = json::Codec<WorkspaceEvent>::decode(item.at("payload"));
                if (item.at("event_id").get<std::string>() != event.id().rawValue ||
                    item.at("command_id").get<std::string>() != event.commandID().rawValue) {
                    fault = "An event's identifiers do not match its payload.";
                    return;
                }
                if (!seen.insert(event.id().rawValue).second) {
                    fault = "An event occurs twice.";
                    return;
                }
                if (auto person = PersonRecordRules::uploadedFault(event, writers)) {
                    fault = std::move(*person);
                    return;
                }
                if (auto texts = WrittenTextRules::uploadedFault(event)) {
                    fault = std::move(*texts);
                    return;
                }
                if (parts.empty() || parts.back().size() == WorkspaceAreaContext::eventsPerPart) {
                    parts.emplace_back().reserve(WorkspaceAreaContext::eventsPerPart);
                }
                parts.back().push_back(std::move(event));
            } catch (const std::exception& error) {
                fault = std::string("An event does not read: ") + error.what();
            }
        }
    };

    // The uploaded history, checked as the reducer and the claim fold read it, a part at a
    // time, so only a part of its envelopes is held at once.
    std::expected<std::vector<std::vector<WorkspaceEvent>>, std::string> uploadedEvents(
        const Json& list, UploadedEvents uploaded, const std::string& boardMode, const std::string& userID) {
        if (!list.is_array()) return std::unexpected(std::string("The events must be a list."));
        if (uploaded.fault) return std::unexpected(std::move(*uploaded.fault));
        uploaded.seen = {};
        const auto mode = boardMode == "collective" ? ProjectBoardMode::collective : ProjectBoardMode::personal;
        const std::string workspaceID = newID();
        const std::string projectID = newID();
        auto state = TaskResponsibilityState::empty();
        std::int64_t first = 0;
        for (const auto& part : uploaded.parts) {
            std::vector<SharedWorkspaceEventEnvelope> envelopes;
            envelopes.reserve(part.size());
            for (const auto& text :
                 envelopeTexts(workspaceID, projectID, first + 1, userID, producerContractOf(boardMode), part)) {
                envelopes.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(Json::parse(text)));
            }
            auto folded = TaskResponsibilityFold::fold(mode, envelopes, std::move(state));
            if (!folded) return std::unexpected(folded.error().errorDescription());
            state = std::move(*folded);
            first += static_cast<std::int64_t>(part.size());
        }
        return std::move(uploaded.parts);
    }

    void shareLocalProject(const StoredUser& user, const Request& request, Response& response) {
        // The events are the bulk of the body: each is decoded as it is read.
        UploadedEvents uploaded;
        uploaded.writers = PersonRecordRules::writeContext(shared.context.accounts, user.id, {user.id});
        auto read = JsonListStream::read(request.body, {"events"},
                                         {[&] { uploaded.start(); }, [&](Json&& item) { uploaded.add(item); }});
        if (!read.is_object()) {
            fail(response, 422, "The request body is not a JSON object.", "invalid_body");
            return;
        }
        const Json* const body = &read;
        auto name = nameField(*body, "workspace_name");
        auto boardMode = stringField(*body, "board_mode");
        const Json projectBody = body->value("project", Json());
        if (nameHasControl(*body, "workspace_name") || (projectBody.is_object() && nameHasControl(projectBody, "name"))) {
            return fail(response, 422, controlInNameSentence, "INVALID_NAME");
        }
        auto clientProjectID = projectBody.is_object() ? stringField(projectBody, "client_project_id") : std::nullopt;
        auto projectName = projectBody.is_object() ? nameField(projectBody, "name") : std::nullopt;
        if (!name || !boardMode || !isBoardMode(*boardMode) || !clientProjectID || clientProjectID->empty() ||
            clientProjectID->size() > maximumNameLength || !projectName) {
            fail(response, 422, "A shared project needs a workspace name, a board mode and a project.",
                 "COMMAND_INVALID");
            return;
        }
        if (auto contract = stringField(*body, "producer_contract");
            contract && *contract != producerContractOf(*boardMode)) {
            fail(response, 422, "This project takes events produced under " + producerContractOf(*boardMode) + ".",
                 "COMMAND_INVALID");
            return;
        }
        // Sharing the same local project again (a retry) answers the workspace it made.
        const std::string creationKey = "share:" + *clientProjectID;
        if (auto existing = db.workspaceByCreation(user.id, creationKey)) {
            shared.answerWorkspace(response, *existing, user.id);
            return;
        }
        auto events = uploadedEvents(body->value("events", Json::array()), std::move(uploaded), *boardMode, user.id);
        if (!events) {
            fail(response, 422, events.error(), "COMMAND_INVALID");
            return;
        }
        auto created = shared.createWorkspace(user, *name, *boardMode, *clientProjectID, *projectName, creationKey,
                                              std::move(*events));
        if (!created) created = db.workspaceByCreation(user.id, creationKey);
        if (!created) {
            fail(response, 500, "The workspace could not be saved.", std::nullopt);
            return;
        }
        // A local history may hold the uploader's person under her account's id (a copy kept
        // of a project shared before): the server names it, as everywhere. No other account's
        // person got through, so this writes at most one event.
        for (const auto& project : db.projects(*created)) {
            AccountPersonWrites::setRight(shared.context, project, user.id);
        }
        shared.answerWorkspace(response, *created, user.id);
    }

    void listEvents(const StoredUser& user, const Request& request, Response& response) {
        // A long listing's turn is asked for before anything is read for it, so a listing
        // refused one costs what a cheap request costs; a short one is answered without.
        EventListingAnswer::Admission admission;
        admission.turn = shared.context.largeAnswers->take(user.id, &admission.refusal);
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        auto after = sequenceParameter(request, "after_sequence");
        if (!after) {
            fail(response, 422, "after_sequence must be a whole number of at least 0.", "COMMAND_INVALID");
            return;
        }
        EventListingAnswer::answer(response, db, std::move(admission), user.id, reached->project.id, *after,
                                   {shared.context.answerPageBytes, shared.context.beforeAnswerPiece,
                                    shared.context.beforeAnswerPage});
    }

    void appendEvents(const StoredUser& user, const Request& request, Response& response) {
        // The front end hands an account's appends here one after another (its turns,
        // `appendsPerAccount`), however many connections they come by.
        RefusedAppendRows& rows = *shared.context.refusedAppendRows;
        auto reached = shared.rememberedProjectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& granted = reached->granted;
        const auto& found = reached->project;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        const Json base = body->value("base_sequence", Json());
        if (!base.is_number_integer() || base.get<std::int64_t>() < 0 || !body->contains("command")) {
            fail(response, 422, "An append needs a base_sequence and a command.", "COMMAND_INVALID");
            return;
        }
        // A base that cannot succeed is refused before the command is read or the roster
        // queried, so a member sending such appends costs the others next to nothing.
        if (auto stale = shared.context.logs.refusedOnArrival(found.id, user.id, base.get<std::int64_t>())) {
            // Unless the project took this very command already (its answer was lost on the
            // way): sent again, it is answered as taken, whatever base it names.
            if (const auto taken = takenBefore(found.id, (*body)["command"])) {
                rows.told(user.id, found.id, *taken);
                ApiReply::answerText(response, "{\"events\":[],\"latest_sequence\":" + std::to_string(*taken) + "}");
                return;
            }
            const std::size_t inARow = rows.refusedOnArrival(user.id, found.id, base.get<std::int64_t>());
            if (inARow > 1) restConnectionAfterAnswer(RefusedAppendRows::restAfter(inARow));
            if (stale->latestSequence) {
                rows.told(user.id, found.id, *stale->latestSequence);
                // A client catching up sends it again at once, on the sequence it was told.
                sendAgainFirst();
            }
            fail(response, *stale);
            return;
        }
        rows.wentOn(user.id);
        std::optional<WorkspaceCommand> command;
        try {
            command.emplace(json::Codec<WorkspaceCommand>::decode((*body)["command"]));
        } catch (const json::DecodingError& error) {
            fail(response, 422, std::string("The command does not read: ") + error.what(), "COMMAND_INVALID");
            return;
        }
        const auto contract = body->value("producer_contract", Json());
        if (!contract.is_null() && !contract.is_string()) {
            fail(response, 422, "producer_contract must be text.", "COMMAND_INVALID");
            return;
        }
        // What a decision was made on, when the client says (older clients never do: their
        // decisions are judged on the project as it stands, as they always were).
        std::optional<DecisionBasis> basis;
        if (const auto sent = body->find("basis"); sent != body->end() && !sent->is_null()) {
            try {
                basis = json::Codec<DecisionBasis>::decode(*sent);
            } catch (const json::DecodingError& error) {
                fail(response, 422, std::string("The basis does not read: ") + error.what(), "COMMAND_INVALID");
                return;
            }
            if (!StaleDecisionCheck::sameTarget(*basis, *command)) {
                fail(response, 422, "The basis is not of what the command decides.", "COMMAND_INVALID");
                return;
            }
        }
        if (PersonRecordRules::writesPerson(*command)) {
            std::vector<std::string> memberIDs;
            for (const auto& member : shared.members(granted.workspace)) memberIDs.push_back(member.userID);
            if (auto refused = PersonRecordRules::refusal(
                    *command, PersonRecordRules::writeContext(shared.context.accounts, user.id, memberIDs))) {
                fail(response, *refused);
                return;
            }
        }
        if (auto refused = WrittenTextRules::refusal(*command)) return fail(response, *refused);
        // A member writes as herself alone: a writer the command names is hers, or refused.
        std::optional<SharedWorkspaceMember> author;
        if (CommandAuthorship::recordsAuthor(*command)) {
            const auto named = CommandAuthorship::namedAuthor(*command);
            if (named && named->rawValue != granted.member.personID) return fail(response, anotherWritersRefusal());
            author = memberAsKept(granted.member);
        }
        const std::vector<PersonID> handedTo = MemberOwnerPeople::namedPeople(*command);
        const bool namesMembers = !handedTo.empty() || MemberOwnerPeople::textWho(*command).has_value();
        std::vector<SharedWorkspaceMember> members =
            namesMembers ? membersAsNamed(granted.workspace) : std::vector<SharedWorkspaceMember>{};
        std::vector<SharedWorkspaceMember> named;
        for (const auto& member : members) {
            if (std::ranges::find(handedTo, member.personID) != handedTo.end()) named.push_back(member);
        }
        AppendRequest append{granted.workspace.id,
                             found.id,
                             user.id,
                             granted.owns(),
                             // Only a collective board's rules count the roster.
                             found.boardMode == "collective" ? shared.roster(granted.workspace) : SharedWorkspace{},
                             base.get<std::int64_t>(),
                             std::move(*command),
                             contract.is_string() ? std::optional(contract.get<std::string>()) : std::nullopt,
                             Instant::fromUnixSeconds(shared.now()),
                             std::move(named),
                             std::move(members),
                             currentAccess(user, request.matches[1], request.matches[2], found.boardMode),
                             std::move(author),
                             std::move(basis)};
        auto outcome = shared.context.logs.append(std::move(append));
        if (!outcome) {
            if (outcome.error().latestSequence) {
                rows.told(user.id, found.id, *outcome.error().latestSequence);
                if (outcome.error().code == "STALE_SEQUENCE") sendAgainFirst();
            }
            fail(response, outcome.error());
            return;
        }
        rows.told(user.id, found.id, outcome->latestSequence);
        // Written once into a text of its final size: grown a piece at a time, it was copied
        // to a larger block on the way, and each of those large allocations first swept
        // the allocator's small free blocks together.
        constexpr std::string_view opening = "{\"events\":[";
        constexpr std::string_view latest = "],\"latest_sequence\":";
        const std::string sequence = std::to_string(outcome->latestSequence);
        std::size_t length = opening.size() + latest.size() + sequence.size() + 1;
        for (const auto& envelope : outcome->envelopes) length += envelope.size() + 1;
        std::string answerBody;
        answerBody.reserve(length);
        answerBody += opening;
        for (std::size_t index = 0; index < outcome->envelopes.size(); ++index) {
            if (index > 0) answerBody += ',';
            answerBody += outcome->envelopes[index];
        }
        answerBody += latest;
        answerBody += sequence;
        answerBody += '}';
        ApiReply::answerText(response, std::move(answerBody));
    }

    // The project's latest sequence when the command in `sent` (as an append's body gives
    // it) is one the project recorded already; none when it is not, or does not read.
    std::optional<std::int64_t> takenBefore(const std::string& projectID, const Json& sent) {
        try {
            return shared.context.logs.alreadyTaken(projectID, json::Codec<WorkspaceCommand>::decode(sent));
        } catch (const json::DecodingError&) {
            return std::nullopt;
        }
    }

    // The actor's access to the project as it stands when the append is decided, under the
    // project's turn (a membership change holds it too); the refusal a stranger gets once
    // it no longer holds.
    std::function<std::expected<AppendAccess, AppendRefusal>()> currentAccess(const StoredUser& user,
                                                                               std::string workspaceText,
                                                                               std::string projectText,
                                                                               std::string boardMode) {
        return [this, user, workspaceText = std::move(workspaceText), projectText = std::move(projectText),
                boardMode = std::move(boardMode)]() -> std::expected<AppendAccess, AppendRefusal> {
            Response refused;
            const auto reached = shared.rememberedProjectAccess(workspaceText, projectText, user, refused);
            if (!reached) return std::unexpected(ApiReply::refusalOf(refused));
            // Only a collective board's rules count the roster.
            return AppendAccess{reached->granted.owns(),
                                boardMode == "collective" ? shared.roster(reached->granted.workspace) : SharedWorkspace{}};
        };
    }

    // The member under the name the server keeps for her account; none without an account.
    std::optional<SharedWorkspaceMember> memberAsKept(const StoredMember& member) {
        const auto account = shared.context.accounts.userByID(member.userID);
        const auto userID = UUID::parse(member.userID);
        if (!account || !userID) return std::nullopt;
        SharedWorkspaceMember named;
        named.userID = *userID;
        named.email = account->email;
        named.displayName = PersonRecordRules::accountPersonName(*account);
        named.personID = PersonID(member.personID);
        return named;
    }

    // The workspace's members, by its member rows, under the names the server keeps for
    // their accounts: those a command hands something to are found among them, and those a
    // look-alike would pass for. Never told by the form of a person id.
    std::vector<SharedWorkspaceMember> membersAsNamed(const StoredWorkspace& workspace) {
        std::vector<SharedWorkspaceMember> named;
        for (const auto& member : shared.members(workspace)) {
            if (auto kept = memberAsKept(member)) named.push_back(std::move(*kept));
        }
        return named;
    }

    void deleteWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.ownerAccess(request.matches[1], user, response, true);
        if (!granted) return;
        if (!granted->workspace.deletedAt && !db.setDeleted(granted->workspace.id, shared.now(), user.id, shared.now())) {
            fail(response, 500, "The workspace could not be deleted.", std::nullopt);
            return;
        }
        answer(response, Json::object());
    }

    void restoreWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.ownerAccess(request.matches[1], user, response, true);
        if (!granted) return;
        if (granted->workspace.deletedAt && *granted->workspace.deletedAt + restoreWindow <= shared.now()) {
            fail(response, 410, "This shared project has been deleted.", "WORKSPACE_DELETED");
            return;
        }
        if (granted->workspace.deletedAt && !db.setDeleted(granted->workspace.id, std::nullopt, std::nullopt, shared.now())) {
            fail(response, 500, "The workspace could not be restored.", std::nullopt);
            return;
        }
        shared.answerWorkspace(response, granted->workspace.id, user.id);
    }

    void leaveWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response, true);
        if (!granted) return;
        if (granted->owns()) {
            fail(response, 409, "Transfer the ownership of this workspace before leaving it.", "OWNER_CANNOT_LEAVE");
            return;
        }
        if (granted->throughTeam) {
            fail(response, 409,
                 "You have access to this project through the team that owns it. Leave the team to give it up.",
                 "TEAM_GRANT_HOLDS");
            return;
        }
        const std::string& workspaceID = granted->workspace.id;
        const std::int64_t now = shared.now();
        const auto changed = shared.context.logs.endMemberships(
            {shared.departure(workspaceID, user.id)}, Instant::fromUnixSeconds(now),
            [&](WorkspaceDatabase::EventWrites releases) { return db.removeMember(workspaceID, user.id, now, releases); });
        if (changed == MembershipChange::busy) return fail(response, ProjectLogs::busyRefusal());
        if (changed == MembershipChange::failed) {
            fail(response, 500, "The membership could not be removed.", std::nullopt);
            return;
        }
        answer(response, Json::object());
    }

    void transferOwnership(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto newOwnerText = stringField(*body, "new_owner_user_id");
        auto newOwner = newOwnerText ? accountID(*newOwnerText) : std::nullopt;
        const Json leave = body->value("leave", Json(false));
        if (!newOwner || !leave.is_boolean() || *newOwner == user.id ||
            !db.member(granted->workspace.id, *newOwner)) {
            fail(response, 422, "The new owner must be another member of this workspace.", "COMMAND_INVALID");
            return;
        }
        const std::string& workspaceID = granted->workspace.id;
        const std::int64_t now = shared.now();
        std::vector<Departure> departing;
        if (leave.get<bool>()) departing.push_back(shared.departure(workspaceID, user.id));
        const auto changed = shared.context.logs.endMemberships(
            departing, Instant::fromUnixSeconds(now), [&](WorkspaceDatabase::EventWrites releases) {
                return db.transferOwnership(workspaceID, user.id, *newOwner, leave.get<bool>(), now, releases);
            });
        if (changed == MembershipChange::busy) return fail(response, ProjectLogs::busyRefusal());
        if (changed == MembershipChange::failed) {
            fail(response, 500, "The ownership could not be transferred.", std::nullopt);
            return;
        }
        shared.notify(*newOwner, granted->workspace.id, std::nullopt, user.id, "ownership_transferred",
               {{"workspace_name", granted->workspace.name}});
        answer(response, Json::object());
    }
};

}  // namespace

void installWorkspaceEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<WorkspaceEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& w = workspacePattern;
    const std::string& wp = projectPattern;
    server.Get("/api/v1/workspaces", on(&WorkspaceEndpoints::listWorkspaces));
    server.Post("/api/v1/workspaces", on(&WorkspaceEndpoints::postWorkspace));
    server.Post("/api/v1/workspaces/share-local-project", on(&WorkspaceEndpoints::shareLocalProject));
    server.Get(wp + "/events", on(&WorkspaceEndpoints::listEvents));
    server.Post(wp + "/events", on(&WorkspaceEndpoints::appendEvents));
    server.Delete(w, on(&WorkspaceEndpoints::deleteWorkspace));
    server.Post(w + "/restore", on(&WorkspaceEndpoints::restoreWorkspace));
    server.Delete(w + "/members/me", on(&WorkspaceEndpoints::leaveWorkspace));
    server.Post(w + "/transfer-ownership", on(&WorkspaceEndpoints::transferOwnership));
}

}  // namespace dovede::devserver
