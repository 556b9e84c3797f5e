/*
 * Drives the assumption commands over HTTP against a development server in this process and checks
 * whose name ends up on each recorded entry. The first half works through two full devices: Gig
 * shares a project, brings Bob in, and the test then alternates writing on one laptop, settling,
 * and catching up the other before reading its stores. The second half bypasses the stores: Hall
 * posts encoded commands with a chosen account's token, and writtenOf reduces the answered events
 * to kind and writer for comparison. The last test uploads events that name no writer, restarts
 * the server and reads them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/support/types/Overloaded.hpp"

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/projections/headsup/HeadsUpScreenModel.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/TaskRunning.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharedDeviceHarness.hpp"

// Who wrote what about an assumption in a shared project, seen by two accounts made
// through the sign-up (neither ever names itself in Profile), over HTTP against the
// development server in this process: each through its own store with the real sync client,
// a teammate's decision on an assumption reaches the one who raised it, under her name; and
// sending commands as they are, a member writes as herself alone.
namespace dovede {
namespace assumption_authorship_server_tests {

using testing::Device;

// The assumption's thread as the device shows it: who wrote each entry, and what.
std::vector<std::pair<std::string, std::string>> signedThread(const Device& device, const AssumptionID& id) {
    // Plain pairs compare with ==, so a test can check the whole thread at once: its order, its
    // length and each signature.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : device->headsUp().assumptionThread(id)) entries.emplace_back(entry.actor, entry.title);
    return entries;
}

// Ann shares a collective project and Bob joins it; Bob makes a task of his own there.
struct Gig : testing::SharedDeviceHarness {
    // Members are initialised in this order, and annLaptop is opened with the session in ann, so
    // the sign-up has to stay above it.
    AuthSession ann = signUp("ann@example.com");
    Device annLaptop = open(ann, folder / "ann-laptop");
    AuthSession bob = signUp("bob@example.com");
    // Empty until the constructor has sent the invitation; the constructor opens the laptop only
    // after that.
    std::optional<Device> bobLaptop;
    WorkItemID booking{"missing"};

    Gig() {
        // These calls return an optional error, so nullopt means success. The checks are EXPECT
        // because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(run(annLaptop->sharing().createAndShareProject("Gig", ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        // There is a binding to read only once the share above has gone through; the invitation
        // needs its workspace id.
        const auto shared = *annLaptop->activeSharedProjectBinding();
        EXPECT_EQ(run(annLaptop->sharing().inviteToWorkspace(shared.workspaceID, bob.user.email)), std::nullopt);
        bobLaptop = open(bob, folder / "bob-laptop");
        // Bob finds the invitation by listing his pending ones with his own access token, so it is
        // matched to him by the address Ann typed.
        const auto pending =
            run(servicesOf(**bobLaptop).account.sharedAPIClient()->listPendingInvites(bob.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        // A failed EXPECT does not stop the constructor, so the list is checked again before its
        // first element is used.
        if (pending && !pending->empty()) {
            EXPECT_EQ(run((*bobLaptop)->sharing().acceptSharedInvite(pending->front())),
                      InvitationAcceptOutcome::accepted(true));
        }
        catchUp(*bobLaptop);
        // Ann's laptop is refreshed too, since the test later looks Bob up in the member list of
        // her store through personOf.
        EXPECT_TRUE(runToEnd(servicesOf(*annLaptop).account.sharedSync()->refreshSharedWorkspaceState(), queue));
        settle();
        // Created on Bob's laptop, which makes the task his own. A failed creation leaves the id
        // at "missing" and does not stop the constructor.
        booking = run((*bobLaptop)->editing().createWorkItemAndWait("Book the band", "", WorkStatus::backlog, ""))
                      .value_or(WorkItemID("missing"));
    }

    Device& bobs() { return *bobLaptop; }

    // Turns an account's user id into the person id that assumptions are signed with, by way of
    // the store's list of active members. An account that is not in the list gives "missing"
    // without recording a failure, so the mistake shows up only in a later comparison.
    PersonID personOf(const WorkspaceStore& store, const UUID& userID) const {
        for (const auto& member : store.access().activeSharedMembers()) {
            if (member.userID == userID) return member.personID;
        }
        return PersonID("missing");
    }

    // Bob raises the assumption on his task with Ann as its leader, as the task inspector does.
    AssumptionID bobRaisesLedByAnn(const std::string& title) {
        // The call does not hand back the new id, so the assumption is looked up by its title
        // below. Titles therefore have to differ within one test, or the loop may return another
        // assumption of the same title.
        EXPECT_TRUE(bobs()->assumptions().raiseOnTask(title, booking, {personOf(*bobs().store, ann.user.id)}));
        settle();
        // gtest evaluates the streamed message only when the check fails, which is exactly when
        // there is an error to dereference.
        EXPECT_FALSE(bobs()->lastError()) << *bobs()->lastError();
        for (const auto& [id, assumption] : bobs()->snapshot().assumptions) {
            if (assumption.title == title) return id;
        }
        // ADD_FAILURE marks the test as failed but lets it run on, so an id still has to be
        // returned.
        ADD_FAILURE() << "not raised: " << title;
        return AssumptionID("missing");
    }
};

// Follows one assumption from Bob's raising it to Ann's rejecting it, then checks Bob's list of
// rows, the row the screen selects, and the signed thread on both laptops. A second assumption
// repeats the thread check with a soft challenge.
TEST(AssumptionAuthorshipServer, AChallengeOfATeammatesAssumptionWaitsOnHerUnderTheChallengersName) {
    Gig gig;
    const AssumptionID raised = gig.bobRaisesLedByAnn("The band plays for free");
    // Both person ids are read from Ann's store but are later looked up in either laptop's
    // snapshot, so they must mean the same person on both devices.
    const PersonID bobPerson = gig.personOf(*gig.annLaptop.store, gig.bob.user.id);
    const PersonID annPerson = gig.personOf(*gig.annLaptop.store, gig.ann.user.id);

    // Ann sees it raised by Bob.
    gig.catchUp(gig.annLaptop);
    // Fatal, because at() on the next line would throw for an id that has not arrived.
    ASSERT_TRUE(gig.annLaptop->snapshot().assumptions.contains(raised));
    EXPECT_EQ(gig.annLaptop->snapshot().assumptions.at(raised).createdBy, bobPerson);
    EXPECT_EQ(signedThread(gig.annLaptop, raised),
              (std::vector<std::pair<std::string, std::string>>{{"bob", "Operating under assumption"}}));

    // Ann also raises one for Bob to lead; it waits on him longer than her decision will.
    gig.annLaptop->assumptions().createAssumption("The van is booked", "", {}, std::nullopt, {bobPerson}, std::nullopt);
    gig.settle();
    ASSERT_FALSE(gig.annLaptop->lastError()) << *gig.annLaptop->lastError();
    // Moving the server's clock between the two actions gives them different times, so the order
    // of Bob's two rows is settled by the clock and not by a tie.
    gig.server.now += 60;

    // "Doesn't hold — pause linked work", with her reason.
    gig.annLaptop->assumptions().rejectAssumption(raised, "They asked for a fee");
    // The decision has to leave Ann's laptop before Bob's can fetch it, hence settle first and
    // catchUp after.
    gig.settle();
    ASSERT_FALSE(gig.annLaptop->lastError()) << *gig.annLaptop->lastError();

    // Bob is asked to answer it, by her name.
    gig.catchUp(gig.bobs());
    const auto items = gig.bobs()->headsUp().headsUpItems();
    // The last argument is a projection: each item's ref() is compared with the wanted one, so the
    // row is found by what it refers to, wherever it stands in the list.
    const auto row = std::ranges::find(items, HeadsUpItem::Ref::challengeResponse(raised), &HeadsUpItem::ref);
    ASSERT_NE(row, items.end()) << "Bob's Varid Ez lists " << items.size() << " rows";
    EXPECT_EQ(row->sentence().plainText(), "\u2068ann\u2069 challenged your assumption that The band plays for free.");
    EXPECT_NE(std::ranges::find(row->metaFragments(), "needs your response"), row->metaFragments().end());
    // Two things wait on Bob: the challenge to answer and the assumption Ann raised for him to
    // lead.
    EXPECT_EQ(gig.bobs()->headsUp().sidebarNotificationCount(NavigationSection::headsUp), std::optional<std::int64_t>(2));

    // The row of the assumption on his task opens Varid Ez at its own row, whether the
    // screen is made then or already shown (at its first row, Ann's).
    ASSERT_NE(items.front().ref(), HeadsUpItem::Ref::challengeResponse(raised));
    // Reads the stores anew on every call, so the same lambda gives the inputs before and after
    // the selection changes.
    const auto inputs = [&] {
        const SelectionStore& selection = gig.bobs()->selection();
        return HeadsUpScreenInputs{gig.bobs()->headsUp().headsUpItems(), std::nullopt, selection.selectedAssumptionID(),
                                   selection.selectedNavigation()};
    };
    // With no assumption selected yet, a screen that appears falls back to the first row; this
    // state is the starting point for the already shown case.
    const auto shown = HeadsUpScreenModel::reduce({}, HeadsUpScreenAction{HeadsUpScreenAction::Appear{}}, inputs());
    EXPECT_EQ(shown.state.selectedID, items.front().id());
    gig.bobs()->selection().setSelectedNavigation(NavigationSection::headsUp);
    gig.bobs()->selection().setSelectedAssumptionID(raised);
    const std::string ownRow = HeadsUpItem::Ref::challengeResponse(raised).rowID();
    // Starts from the state that has the first row selected, so the changed inputs must move an
    // existing selection. The check after it starts from an empty state, where Appear must pick
    // the same row directly.
    EXPECT_EQ(HeadsUpScreenModel::reduce(shown.state, HeadsUpScreenAction{HeadsUpScreenAction::InputsChanged{}}, inputs())
                  .state.selectedID,
              ownRow);
    EXPECT_EQ(HeadsUpScreenModel::reduce({}, HeadsUpScreenAction{HeadsUpScreenAction::Appear{}}, inputs()).state.selectedID,
              ownRow);

    // Each entry of the thread is signed by its writer, on both laptops; a note or a
    // challenge sent without naming a writer is recorded as its sender's.
    gig.bobs()->assumptions().commentOnAssumption(raised, "They played for free last year");
    gig.settle();
    gig.catchUp(gig.annLaptop);
    // Ann's entry comes from rejectAssumption, which the thread shows as a hard challenge together
    // with her name.
    const std::vector<std::pair<std::string, std::string>> signedEntries = {
        {"bob", "Operating under assumption"}, {"ann", "Hard challenge"}, {"bob", "Thread note"}};
    EXPECT_EQ(signedThread(gig.bobs(), raised), signedEntries);
    EXPECT_EQ(signedThread(gig.annLaptop, raised), signedEntries);
    // Each laptop is asked for the other account's person, so both names had to arrive through the
    // server.
    EXPECT_EQ(gig.bobs()->snapshot().people.at(annPerson).name, "ann");
    EXPECT_EQ(gig.annLaptop->snapshot().people.at(bobPerson).name, "bob");

    // A new assumption starts a thread of its own, so the soft challenge is checked without the
    // three entries above.
    const AssumptionID second = gig.bobRaisesLedByAnn("The hall has a piano");
    gig.catchUp(gig.annLaptop);
    gig.annLaptop->assumptions().challengeAssumption(second, ChallengeType::soft, "Ask the hall");
    gig.settle();
    gig.catchUp(gig.bobs());
    EXPECT_EQ(signedThread(gig.bobs(), second),
              (std::vector<std::pair<std::string, std::string>>{{"bob", "Operating under assumption"},
                                                                {"ann", "Soft challenge"}}));
}

// ---- The server's side, with commands as any client may send them

using Json = nlohmann::json;
using Answer = testing::DevServerAnswer;

struct Account {
    std::string email;
    std::string token;
    std::string userID;
    // Builds the person id from the account id in lower case, whatever the case of the id in the
    // sign-up answer. The id must parse as a UUID, since the result is dereferenced unchecked.
    PersonID person() const { return PersonID("person." + UUID::parse(userID)->lowercaseString()); }
};

// A new id makes a new command. Sending the same command object twice keeps its id, which the
// resend check below relies on.
WorkspaceCommandID freshCommandID() { return WorkspaceCommandID(UUID::random().lowercaseString()); }

Json encoded(const WorkspaceCommand& command) { return ::dovede::json::Codec<WorkspaceCommand>::encode(command); }

// The writer an assumption event keeps, and whether it is one; the kind of any other event.
struct Written {
    // The event type as text, such as "assumptionCreated"; the comparisons use it together with
    // the writer, so a right name on the wrong kind of event still fails.
    std::string kind;
    std::optional<PersonID> writer;
    friend bool operator==(const Written&, const Written&) = default;
};

// gtest finds this operator through the type's namespace and uses it to print both sides of a
// failed comparison.
std::ostream& operator<<(std::ostream& out, const Written& written) {
    return out << written.kind << " by " << (written.writer ? std::string(written.writer->rawValue.view()) : std::string("nobody"));
}

// Decodes only the payload of the envelope, through the same codec type the product's models use,
// so an event that does not decode cannot pass as one without a writer.
Written writtenOf(const Json& envelope) {
    const auto event = ::dovede::json::Codec<WorkspaceEvent>::decode(envelope["payload"]);
    using E = WorkspaceEvent;
    // std::visit needs one return type from all branches, so the person's id is wrapped in an
    // optional and the fallback spells its type out. The generic lambda is chosen only where no
    // exact one matches, so a new event kind that keeps a writer needs its own line here or it
    // reads as written by nobody.
    const auto writer = std::visit(Overloaded{
                                       [](const E::AssumptionCreated& e) { return e.assumption.createdBy; },
                                       [](const E::AssumptionChallenged& e) { return e.actorID; },
                                       [](const E::AssumptionCommented& e) { return e.actorID; },
                                       [](const E::AssumptionEscalated& e) { return e.actorID; },
                                       [](const E::AssumptionResolved& e) { return e.actorID; },
                                       [](const E::AssumptionExpired& e) { return e.actorID; },
                                       [](const E::PersonUpserted& e) { return std::optional(e.person.id); },
                                       [](const auto&) { return std::optional<PersonID>(); },
                                   },
                                   event.value);
    return Written{std::string(event.eventType()), writer};
}

// Ann's collective project, which Bob joined, with a task of Ann's.
struct Hall : testing::InProcessDevServer {
    // The accounts can be made in member initialisers because the base class, whose caller signs
    // them up, is already constructed by then.
    Account ann = account("ann@example.com");
    Account bob = account("bob@example.com");
    Json workspace;
    WorkItemID stage{"missing"};

    // Each step uses the answer of the one before: the workspace id for the invitation, the
    // invitation id for the acceptance, and the project id for the task. A refusal throws, which
    // gtest reports as a failed test, so no test runs on a half-built hall.
    Hall() {
        const Answer created = call(ann, "POST", "/api/v1/workspaces",
                                    Json{{"name", "Hall"}, {"board_mode", "collective"},
                                         {"client_creation_id", UUID::random().lowercaseString()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        workspace = created.body;
        const Answer invited =
            call(ann, "POST", "/api/v1/workspaces/" + workspaceID() + "/invites", Json{{"email", bob.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(bob, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
        const Answer task = append(ann, encoded(WorkspaceCommand::CreateWorkItem{freshCommandID(), "Build the stage",
                                                                                 "", WorkStatus::backlog, ""}));
        if (task.status != 200) throw std::runtime_error("task failed: " + task.text);
        // Creating the task is expected to record its creation as the first event; the id the
        // server gave the task is read from there.
        stage = WorkItemID(task.body["events"][0]["payload"]["workItemCreated"]["item"]["id"].get<std::string>());
    }

    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return Account{email, signedUp.body["access_token"], signedUp.body["user"]["id"]};
    }
    // The account's token alone decides who is calling. Leaving out the body passes nullopt, as
    // the reads and the acceptance do.
    Answer call(const Account& who, std::string method, std::string path, std::optional<Json> body = {}) {
        return caller.call(std::move(method), std::move(path), std::move(body), who.token);
    }
    std::string workspaceID() const { return workspace["id"]; }
    // Points at the first project in the answer to the workspace's creation, so workspace must be
    // filled before any append or read.
    std::string eventsPath() const {
        return "/api/v1/workspaces/" + workspaceID() + "/projects/" + workspace["projects"][0]["id"].get<std::string>() +
               "/events";
    }
    // Reads with Ann's token whoever is being tested; asking for what comes after sequence 0
    // brings the whole history.
    Json envelopes() { return call(ann, "GET", eventsPath() + "?after_sequence=0").body; }
    // Takes the sequence of the last envelope, so it relies on the list being in ascending order.
    // A history ending at sequence 7 gives 7, and an empty one gives 0.
    std::int64_t latest() {
        const Json all = envelopes();
        return all.empty() ? 0 : all.back()["server_sequence"].get<std::int64_t>();
    }
    // Asks for the latest sequence just before sending, so the command is based on the current end
    // of the history and a refusal is not due to a stale base.
    Answer append(const Account& who, const Json& command) {
        return call(who, "POST", eventsPath(),
                    Json{{"base_sequence", latest()}, {"command", command}, {"producer_contract", "dovede.lifecycle.v3"}});
    }
    // What an accepted append recorded, in order.
    static std::vector<Written> recorded(const Answer& answer) {
        std::vector<Written> out;
        for (const auto& envelope : answer.body["events"]) out.push_back(writtenOf(envelope));
        return out;
    }
};

// Each command that keeps its writer, about one assumption, naming `writer`.
std::vector<std::pair<const char*, WorkspaceCommand>> writtenCommands(const std::optional<PersonID>& writer,
                                                                      const AssumptionID& about,
                                                                      const WorkItemID& task) {
    using C = WorkspaceCommand;
    // The tests pick commands by position, from 0 for raising to 5 for expiring, so the order must
    // stay. Each call draws new command ids, so two lists never hold the same command. Raising
    // ignores `about`, since it makes a new assumption.
    return {
        {"raising", C::CreateAssumption{freshCommandID(), "The hall has power", "", writer, {task}, std::nullopt, {},
                                        std::nullopt}},
        {"challenging", C::ChallengeAssumption{freshCommandID(), about, ChallengeType::soft, writer, "Ask the hall"}},
        {"a note", C::CommentOnAssumption{freshCommandID(), about, writer, "The caretaker knows"}},
        {"escalating", C::EscalateAssumption{freshCommandID(), about, writer, "Meet the caretaker"}},
        {"resolving", C::ResolveAssumption{freshCommandID(), about, writer, AssumptionResolutionOutcome::kept, ""}},
        {"expiring", C::ExpireAssumption{freshCommandID(), about, writer, ""}},
    };
}

// First tries every command under writers that are not Bob's own id, then lets both members write
// with the writer left out or set to themselves, and last sends one command again.
TEST(AssumptionAuthorshipServer, AMemberWritesAboutAssumptionsAsHerselfAlone) {
    Hall hall;
    const std::int64_t before = hall.latest();
    // No such assumption exists, yet the refusals below must still be about the writer, so the
    // writer is judged before a missing assumption can be reported.
    const AssumptionID none("assumption.none");
    for (const auto& [whom, writer] : std::vector<std::pair<const char*, PersonID>>{
             {"another member", hall.ann.person()},
             {"a person of no account", PersonID("person.printer")},
             {"herself in capitals", PersonID("person." + UUID::parse(hall.bob.userID)->uuidString())}}) {
        // Three writers times six commands make 18 refusals. The capitals case shows that a person
        // id is matched by its exact text: the same UUID in another case is not Bob's person.
        for (const auto& [what, command] : writtenCommands(writer, none, hall.stage)) {
            SCOPED_TRACE(std::string(what) + " naming " + whom);
            const Answer answer = hall.append(hall.bob, encoded(command));
            EXPECT_EQ(answer.status, 403) << answer.text;
            EXPECT_EQ(answer.body["detail"]["code"], "AUTHOR_OF_ANOTHER_PERSON") << answer.text;
        }
    }
    // Compared with the sequence taken before the loop, so a refused command must leave no event
    // behind, not even a person.
    EXPECT_EQ(hall.latest(), before);

    // Naming nobody, or herself, each writes as herself; her person comes first, once.
    const Answer raised = hall.append(hall.ann, encoded(writtenCommands(std::nullopt, none, hall.stage)[0].second));
    ASSERT_EQ(raised.status, 200) << raised.text;
    // The person event comes first, which is why the new assumption's id is read from events[1]
    // below.
    EXPECT_EQ(Hall::recorded(raised), (std::vector<Written>{{"personUpserted", hall.ann.person()},
                                                            {"assumptionCreated", hall.ann.person()}}));
    const AssumptionID about(raised.body["events"][1]["payload"]["assumptionCreated"]["assumption"]["id"].get<std::string>());
    // The three lists share the assumption but differ in the named writer. They are kept in
    // variables because the steps refer to commands inside them.
    const auto commands = writtenCommands(std::nullopt, about, hall.stage);
    const auto bobs = writtenCommands(hall.bob.person(), about, hall.stage);
    const auto anns = writtenCommands(hall.ann.person(), about, hall.stage);
    // Holds references only, so the accounts and the command lists must outlive the steps.
    struct Step {
        const Account& from;
        const WorkspaceCommand& command;
        std::vector<Written> recorded;
    };
    // Bob's first write brings his person event, while his second does not; Ann's person was
    // already recorded when she raised the assumption. Commands naming nobody alternate with
    // commands naming the sender, and both kinds must be recorded alike.
    const std::vector<Step> steps = {
        {hall.bob, commands[1].second, {{"personUpserted", hall.bob.person()}, {"assumptionChallenged", hall.bob.person()}}},
        {hall.bob, bobs[2].second, {{"assumptionCommented", hall.bob.person()}}},
        {hall.ann, commands[3].second, {{"assumptionEscalated", hall.ann.person()}}},
        {hall.ann, anns[4].second, {{"assumptionResolved", hall.ann.person()}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(rawValue(step.command.kind())));
        const Answer answer = hall.append(step.from, encoded(step.command));
        ASSERT_EQ(answer.status, 200) << answer.text;
        EXPECT_EQ(Hall::recorded(answer), step.recorded);
    }
    // Sent again, the challenge is the same command: nothing more is recorded.
    const std::int64_t latest = hall.latest();
    // commands[1] still carries the command id drawn when the list was built, so the server
    // recognises it and answers 200 without adding to the history.
    EXPECT_EQ(hall.append(hall.bob, encoded(commands[1].second)).status, 200);
    EXPECT_EQ(hall.latest(), latest);
}

// Shares a local history whose events have no writer, and checks that the gap is kept as it is and
// not filled with the name of the uploading account.
TEST(AssumptionAuthorshipServer, AHistoryStoredWithoutWritersStillLoadsAndTakesSignedEntries) {
    testing::InProcessDevServer server;
    const Answer signedUp = server.caller.signup("ann@example.com");
    ASSERT_EQ(signedUp.status, 200) << signedUp.text;
    const Account ann{"ann@example.com", signedUp.body["access_token"], signedUp.body["user"]["id"]};
    // A local history of before: an assumption raised and challenged by nobody named.
    const Instant at = Instant::fromUnixSeconds(std::int64_t{1'749'000'000});
    // createdBy is left unset on purpose; it is the writer that writtenOf must later report as
    // absent.
    Assumption assumption;
    assumption.id = AssumptionID("assumption.old");
    assumption.title = "The van is free on Friday";
    assumption.createdAt = at;
    // Repeats the event and command ids beside the encoded payload, as the share request expects
    // them for each event.
    const auto uploaded = [](const WorkspaceEvent& event) {
        return Json{{"event_id", event.id().rawValue},
                    {"command_id", event.commandID().rawValue},
                    {"payload", ::dovede::json::Codec<WorkspaceEvent>::encode(event)}};
    };
    const Json history = Json::array(
        {uploaded(WorkspaceEvent::AssumptionCreated{WorkspaceEventID("event.old.1"), freshCommandID(), at, assumption}),
         uploaded(WorkspaceEvent::AssumptionChallenged{WorkspaceEventID("event.old.2"), freshCommandID(), at,
                                                       assumption.id, ChallengeID("challenge.old"), ChallengeType::soft,
                                                       std::nullopt, "Ask the garage"})});
    const Answer shared = server.caller.call(
        "POST", "/api/v1/workspaces/share-local-project",
        Json{{"workspace_name", "Van"},
             {"board_mode", "personal"},
             {"project", {{"client_project_id", UUID::random().lowercaseString()}, {"name", "Van"}}},
             {"events", history}},
        ann.token);
    ASSERT_EQ(shared.status, 200) << shared.text;
    const std::string events = "/api/v1/workspaces/" + shared.body["id"].get<std::string>() + "/projects/" +
                               shared.body["projects"][0]["id"].get<std::string>() + "/events";

    // The restart comes before the read, so the events have to come back from what the server
    // stored. Ann's token from before the restart must still be accepted.
    server.restart();
    const Json stored = server.caller.call("GET", events + "?after_sequence=0", std::nullopt, ann.token).body;
    // Exactly two: sharing added no person event. It is fatal because both elements are indexed
    // next.
    ASSERT_EQ(stored.size(), 2u) << stored.dump();
    EXPECT_EQ(writtenOf(stored[0]), (Written{"assumptionCreated", std::nullopt}));
    EXPECT_EQ(writtenOf(stored[1]), (Written{"assumptionChallenged", std::nullopt}));

    // What she writes about it from now on is signed.
    const Answer noted = server.caller.call(
        "POST", events,
        Json{{"base_sequence", stored.back()["server_sequence"]},
             {"command", encoded(WorkspaceCommand::CommentOnAssumption{freshCommandID(), assumption.id, std::nullopt,
                                                                       "The garage says yes"})}},
        ann.token);
    ASSERT_EQ(noted.status, 200) << noted.text;
    // The stored history held no person for Ann, so her first signed entry is preceded by her
    // person event, although the command named nobody.
    EXPECT_EQ(Hall::recorded(noted), (std::vector<Written>{{"personUpserted", ann.person()},
                                                           {"assumptionCommented", ann.person()}}));
}

}  // namespace assumption_authorship_server_tests
}  // namespace dovede
