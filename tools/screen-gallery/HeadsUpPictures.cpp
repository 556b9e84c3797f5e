// The Varid Ez section over the sample workspace and over an empty one.

#include "ScreenPictures.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/models/assumptions/Assumption.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/Person.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::gallery {

namespace {

// Something of each kind waiting on the viewer beside the sample's blocker: a teammate's
// assumption that tags the viewer, and the viewer's own assumption, challenged by a teammate.
void raiseAssumptions(WorkspaceStore& store) {
    // Needs a viewer and at least one task, as both are read below without a test; saveHeadsUpOver
    // checks for them before it calls.
    const auto viewer = store.access().viewerPersonID();
    std::optional<PersonID> teammate;
    for (const auto& [id, person] : store.snapshot().people) {
        // Keeps the smallest identifier that is not the viewer's, so the choice does not hang on
        // the map's order: from person.c, person.a and the viewer person.b it takes person.a.
        if (id != viewer && (!teammate || id.rawValue < teammate->rawValue)) teammate = id;
    }
    std::vector<WorkItemID> linked;
    for (const auto& [id, item] : store.snapshot().workItems) linked.push_back(id);
    std::ranges::sort(linked, {}, &WorkItemID::rawValue);
    // At most two tasks are linked. The min matters when there is just one, since a plain resize
    // to 2 would add a blank identifier.
    linked.resize(std::min<std::size_t>(linked.size(), 2));
    // Sent as a command because a command can name the teammate as its author. The store call
    // after it takes no author, and its assumption is found again below by the viewer as creator.
    store.dispatch(WorkspaceCommand{WorkspaceCommand::CreateAssumption{
        servicesOf(store).folder.nextCommandID(), "The retailer keeps the launch window on the 12th",
        "Campaign timing is built around it.", teammate, linked, std::nullopt, {*viewer}, std::nullopt}});
    store.assumptions().createAssumption("Legal signs off on the new packaging claims", "", {linked.front()}, std::nullopt,
                           {*teammate}, std::nullopt);
    // The identifiers are gathered before anything is dispatched, so that no loop walks the
    // store's assumptions while commands change them. Sorting fixes the order in which the
    // challenges take their command identifiers.
    std::vector<AssumptionID> viewers;
    for (const auto& [id, assumption] : store.snapshot().assumptions) {
        if (assumption.createdBy == viewer) viewers.push_back(id);
    }
    std::ranges::sort(viewers);
    for (const auto& id : viewers) {
        store.dispatch(WorkspaceCommand{WorkspaceCommand::ChallengeAssumption{
            servicesOf(store).folder.nextCommandID(), id, ChallengeType::hard, teammate,
            "Legal flagged two of the claims last week; they will not sign off as written."}});
    }
}

// The heads-up section over `snapshot`: the list with each kind of item selected in
// turn, the recently decided tab, and the list's empty state when nothing waits.
bool saveHeadsUpOver(const QDir& folder, WorkspaceSnapshot snapshot, const QString& prefix) {
    Screen screen(std::move(snapshot));
    // An empty snapshot skips this step, which lets the same function picture the section with
    // nothing added.
    if (!screen.store().snapshot().workItems.empty() && screen.store().access().viewerPersonID()) {
        raiseAssumptions(screen.store());
    }
    screen.store().selection().setSelectedNavigation(NavigationSection::headsUp);
    // The change of section has to play out before the view is looked up and pictured. A missing
    // view ends the scene as a failure.
    screen.rest();
    auto* view = screen.window().findChild<app::HeadsUpView*>();
    if (view == nullptr) return false;
    bool written = takePicture(folder, prefix + "needs-you", screen.window());
    // Pairs the start of an item's identifier with the end of a picture's name: under the prefix
    // "headsup-", the first card whose identifier starts with "blocker:" gives
    // "headsup-inspector-blocker". A kind with no card gives no picture and does not count as a
    // failure.
    const std::array<std::pair<const char*, const char*>, 3> inspectors{
        {{"assumption:", "inspector-assumption"}, {"blocker:", "inspector-blocker"}, {"challenge:", "inspector-challenge"}}};
    for (const auto& [rowPrefix, name] : inspectors) {
        for (auto* card : view->cards()) {
            if (card->item().id().starts_with(rowPrefix)) {
                // Selecting can change the view, so the card is not touched after this, the loop
                // is left at the first match, and the cards are asked for afresh for the next
                // kind.
                view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{card->item().ref()}});
                screen.rest();
                // takePicture stands left of && so that it runs even after an earlier failure; the
                // other way round, one unwritten file would skip the pictures that follow.
                written = takePicture(folder, prefix + name, screen.window()) && written;
                break;
            }
        }
    }
    // Decide what waits, so the other tab has rows to show.
    for (const auto& item : screen.store().headsUp().headsUpItems()) {
        // The visitor has one case per kind and no catch-all, so a new kind of item will not
        // compile until it is decided here too.
        std::visit(Overloaded{
                       [&](const HeadsUpItem::Ref::Assumption& ref) {
                           screen.store().assumptions().confirmAssumption(ref.id, "The buyer confirmed the date by mail.");
                       },
                       [&](const HeadsUpItem::Ref::Blocker& ref) { screen.store().editing().clearBlocker(ref.id); },
                       [&](const HeadsUpItem::Ref::ChallengeResponse& ref) {
                           screen.store().assumptions().resolveAssumption(ref.id, AssumptionResolutionOutcome::stopped, "");
                       },
                   },
                   item.ref().value);
    }
    // Runs the work the decisions left on the queue before the tab is switched.
    screen.settle();
    view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::ChooseTab{HeadsUpTab::recentlyDecided}});
    screen.rest();
    return takePicture(folder, prefix + "recently-decided", screen.window()) && written;
}

}  // namespace

// The sample with every blocker's reason one line of 250,000 bytes: the cards and the
// inspector's heading show its start, the inspector the whole below it.
WorkspaceSnapshot longReasons() {
    WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(pictureTime);
    // Whole phrases of 61 bytes are added until the limit is reached, so the text ends at 4,099
    // phrases, or 250,039 bytes, slightly over the limit.
    std::string reason;
    while (reason.size() < 250'000) reason += "Waiting on the vendor's signed contract and the lease review ";
    for (auto& [id, blocker] : snapshot.blockers) blocker.reason = reason;
    return snapshot;
}

// Two members of one name on a shared board: a review the viewer is asked for, selected,
// names her with her address in its card and in the inspector's heading.
bool saveHeadsUpNamesakes(const QDir& folder) {
    Screen team = collectiveBoardOfNamesakes();
    // A copy is edited and then put back whole, so the store takes the people and the blocker in
    // one change.
    auto snapshot = team.store().snapshot();
    // Replaces the person if the snapshot already has one under this identifier, so the name and
    // address are certain to be these.
    snapshot.people.insert_or_assign(PersonID("person.ann"), Person{PersonID("person.ann"), "Ann Rivera", "",
                                                                    std::string("ann@example.com")});
    snapshot.people.insert_or_assign(PersonID("person.bob"), Person{PersonID("person.bob"), "Ann Rivera", "",
                                                                    std::string("bob.stone@example.com")});
    // The first blocker is turned into the review, so there must be one: begin() of an empty map
    // cannot be dereferenced.
    if (snapshot.blockers.empty()) return false;
    auto& [task, blocker] = *snapshot.blockers.begin();
    blocker.kind = BlockerKind::review;
    // This is the person identifier the board gives its viewer, which makes the review one that
    // waits on her.
    blocker.ownerID = PersonID("person.ann");
    blocker.reason = "Review needed from Ann Rivera";
    // Copied because task refers into the snapshot, which is moved away on the next line, while
    // the identifier is still needed to find the card.
    const WorkItemID held = task;
    team.store().setSnapshot(std::move(snapshot));
    team.store().selection().setSelectedNavigation(NavigationSection::headsUp);
    team.rest();
    auto* view = team.window().findChild<app::HeadsUpView*>();
    if (view == nullptr) return false;
    for (auto* card : view->cards()) {
        // get_if gives null for a card of another kind, so ref is tested before its identifier is
        // compared.
        if (const auto* ref = std::get_if<HeadsUpItem::Ref::Blocker>(&card->item().ref().value); ref && ref->id == held) {
            view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{card->item().ref()}});
        }
    }
    team.rest();
    return takePicture(folder, "headsup-told-apart", team.window());
}

// The viewer's namesake, told apart by a long address, raised an assumption that asks the
// viewer and commented on it: selected, her name takes two lines in the thread, and the age
// beside it stays whole.
bool saveHeadsUpThreadOfNamesakes(const QDir& folder) {
    // One string serves both the board's member and the person in the snapshot, so the two records
    // of the namesake carry the same address.
    const std::string address = "bob.stone@northwind-traders.example.com";
    Screen team = collectiveBoardOfNamesakes(address);
    auto snapshot = team.store().snapshot();
    if (snapshot.workItems.empty()) return false;
    const PersonID viewer("person.ann");
    const PersonID namesake("person.bob");
    snapshot.people.insert_or_assign(viewer, Person{viewer, "Ann Rivera", "", std::string("ann@example.com")});
    snapshot.people.insert_or_assign(namesake, Person{namesake, "Ann Rivera", "", address});
    Assumption raised;
    raised.id = AssumptionID("assumption.namesake");
    raised.title = "The venue holds the hall until Friday";
    raised.createdBy = namesake;
    // Raised 60 minutes before pictureTime and commented on 19 minutes before it, so the comment
    // comes 41 minutes after the assumption.
    raised.createdAt = pictureTime.addingSeconds(-3'600.0);
    raised.linkedWorkItemIDs = {snapshot.workItems.begin()->first};
    raised.affectedPersonIDs = {viewer};
    raised.state = AssumptionState::operating();
    // The comment is added as an event in the history, tied to the assumption by its identifier,
    // and not as a field of the assumption itself.
    snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionCommented{
        WorkspaceEventID("event.namesake.comment"), WorkspaceCommandID("command.namesake.comment"),
        pictureTime.addingSeconds(-19 * 60.0), raised.id, ThreadEntryID("thread.namesake"), namesake,
        "Called them this morning: they hold it until noon on Friday."});
    // Taken before the assumption is moved into the map; it serves as the key there and later
    // picks out the card.
    const AssumptionID raisedID = raised.id;
    snapshot.assumptions.insert_or_assign(raisedID, std::move(raised));
    team.store().setSnapshot(std::move(snapshot));
    team.store().selection().setSelectedNavigation(NavigationSection::headsUp);
    team.rest();
    auto* view = team.window().findChild<app::HeadsUpView*>();
    if (view == nullptr) return false;
    for (auto* card : view->cards()) {
        const auto* ref = std::get_if<HeadsUpItem::Ref::Assumption>(&card->item().ref().value);
        if (ref != nullptr && ref->id == raisedID) {
            // The selection is only dispatched here; the rest() after the loop lets the window
            // catch up before the picture.
            view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{card->item().ref()}});
        }
    }
    team.rest();
    return takePicture(folder, "headsup-told-apart-thread", team.window());
}

// Every scene runs even if an earlier one failed, as each call stands left of &&, and the result
// is true only if all succeeded. The three runs of saveHeadsUpOver need different prefixes,
// because they use the same name endings and would otherwise write over each other's files.
bool saveHeadsUp(const QDir& folder) {
    bool written = saveHeadsUpOver(folder, SampleWorkspaceFactory::makeSnapshot(pictureTime), "headsup-");
    written = saveHeadsUpNamesakes(folder) && written;
    written = saveHeadsUpThreadOfNamesakes(folder) && written;
    written = saveHeadsUpOver(folder, longReasons(), "headsup-long-") && written;
    return saveHeadsUpOver(folder, WorkspaceSnapshot{}, "headsup-empty-") && written;
}

}  // namespace dovede::gallery
