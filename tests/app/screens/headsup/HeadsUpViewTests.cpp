/*
 * Drives the heads-up screen and its parts by clicks, typed keys and store commands, then checks
 * what reaches the view state, the workspace snapshot and the event log. Tests of the whole screen
 * fill a SampleFolder with open() and lay a HeadsUpView over its store, so a change can come from
 * the view's own widgets or straight through the store, as one made elsewhere would. Tests of a
 * single widget build it directly, over SampleMemory or without a store. Time comes from a
 * VirtualScheduler and stands still until a test advances it. A sample is declared before the view
 * over it, so the view is destroyed while the store still lives.
 */
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/platform/QtAttachmentContentTypes.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "app/screens/headsup/HeadsUpActionButton.hpp"
#include "app/screens/headsup/HeadsUpAssumptionInspector.hpp"
#include "app/screens/headsup/HeadsUpBlockerInspector.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/headsup/HeadsUpChallengeInspector.hpp"
#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/headsup/HeadsUpInspector.hpp"
#include "app/screens/headsup/HeadsUpPillButton.hpp"
#include "app/screens/headsup/HeadsUpPrivateTaskCard.hpp"
#include "app/screens/headsup/HeadsUpThreadSection.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/screens/headsup/RecentlyDecidedRow.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include <QPushButton>
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/Theme.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/projections/selection/DecisionPressPolicy.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

using namespace dovede;

namespace heads_up_view_tests {

// Reads the bytes unchanged, with no line-end translation. A file that can't be opened gives an
// empty string, not an error, so a search in the result simply finds nothing.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The sample workspace in a project of its own over a temporary data folder, with a
// teammate's assumption that tags the viewer beside the sample's blocker.
struct SampleFolder {
    // The order of the members matters, as they are destroyed from last to first: the store goes
    // before the executor, scheduler and queue it was given, and the temporary folder is removed
    // only after the store is gone.
    QTemporaryDir folder;
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    // Both ids are filled in by open(). An empty rawValue means that the item was not found, and
    // open() then returns false.
    AssumptionID assumptionID;
    WorkItemID blockedID;

    // Must succeed before a test touches the store or the ids, so callers wrap it in QVERIFY. It
    // works in steps that build on one another: create a project on disk, build the store again
    // over it, load the sample, add the assumption, then look up the two ids. It stops with false
    // at an invalid folder, a failed project creation, a failed sample load or a missing viewer;
    // the closing check covers the steps after that.
    bool open() {
        if (!folder.isValid()) return false;
        const std::filesystem::path dataFolder = std::filesystem::path(folder.path().toStdString()) / "Dovede";
        // Called twice over the same data folder, so the second store starts from what the first
        // one left on disk. The path is captured by value in the inner lambda, because the store
        // may keep that lambda after open() has returned.
        const auto make = [&] {
            WorkspaceStore::ApplicationOptions options;
            options.liveRuntimePaths = [dataFolder]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(dataFolder);
            };
            // A shared_ptr made from an empty owner points at the scheduler without owning it:
            // nothing is deleted when the last copy goes. The scheduler must therefore outlive the
            // store, which the order of the members sees to.
            options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
            return makeApplicationWorkspaceStore(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(options));
        };
        store = make();
        auto catalog = servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true,
                                                                 servicesOf(*store).folder.projectCatalog());
        if (!catalog) return false;
        // The first store is destroyed before the second is built. With a plain assignment the new
        // store would be opened over the folder while the old one was still alive.
        store.reset();
        store = make();
        // A dispatched command reports failure through lastError(), so that is checked at once.
        // The viewer is checked with it because the optional is dereferenced right after.
        store->dispatch(WorkspaceCommand{WorkspaceCommand::LoadSampleWorkspace{servicesOf(*store).folder.nextCommandID()}});
        if (store->lastError() || !store->access().viewerPersonID()) return false;

        const auto viewer = *store->access().viewerPersonID();
        // The first by id of the other people, and of the open tasks without a blocker (an
        // assumption whose tasks are all done has outlived its work and is not a heads-up).
        std::optional<PersonID> teammate;
        // Keeping the smallest id makes the choice independent of the order in which the map is
        // walked. With the ids p3, p1, p2 the teammate is first p3, then p1, and p2 changes
        // nothing.
        for (const auto& [id, person] : store->snapshot().people) {
            if (id != viewer && (!teammate || id < *teammate)) teammate = id;
        }
        // Holds at most one task: the first candidate is pushed and a smaller id then replaces it
        // in place. Candidates w7, w3, w5 leave just w3.
        std::vector<WorkItemID> linked;
        for (const auto& [id, item] : store->snapshot().workItems) {
            if (store->snapshot().blockers.contains(id) || item.status == WorkStatus::complete) continue;
            if (linked.empty()) linked.push_back(id);
            if (id < linked.front()) linked.front() = id;
        }
        // The teammate is given as the one who raised the assumption and the viewer as the person
        // affected; that is what brings it into the viewer's heads-up list.
        store->dispatch(WorkspaceCommand{WorkspaceCommand::CreateAssumption{
            servicesOf(*store).folder.nextCommandID(), "The retailer keeps the 12th", "", teammate, linked, std::nullopt, {viewer},
            std::nullopt}});
        // The new assumption is found again by its title, so the title has to differ from those in
        // the sample.
        for (const auto& [id, assumption] : store->snapshot().assumptions) {
            if (assumption.title == "The retailer keeps the 12th") assumptionID = id;
        }
        // A blocker is known by the id of the task it blocks, the same id that is the key in the
        // snapshot's blockers. If the list held several blockers, the last one would be kept.
        for (const auto& item : store->headsUp().headsUpItems()) {
            if (const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&item.ref().value)) blockedID = blocker->id;
        }
        return !assumptionID.rawValue.empty() && !blockedID.rawValue.empty() && !store->lastError();
    }

    // Reads the active project's event log from disk at each call, so a test sees what was really
    // written and not what the store holds in memory. Without a path the result is empty.
    std::string log() const {
        const auto path = servicesOf(*store).folder.projectRepository()->eventLogURL(store->activeProjectID());
        return path ? fileText(*path) : std::string();
    }
};

// The sample workspace held in memory.
struct SampleMemory {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;

    SampleMemory() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        // The clock keeps a pointer to this object, so a SampleMemory has to stay where it was
        // constructed for as long as its store is used.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }
};

// Collects the titles of the action buttons below the pane, leaving out those with the plain look.
// Callers compare the whole list, so an extra button, a missing one or a changed order fails the
// test.
QStringList buttonTitles(const QWidget& pane) {
    QStringList titles;
    for (auto* button : pane.findChildren<app::HeadsUpActionButton*>()) {
        if (button->look() != app::HeadsUpActionButton::Look::plain) titles << button->text();
    }
    return titles;
}

// Searches the current inspector each time and gives null when it has no decision section. Call it
// again after a change that may have swapped the pane, since a section held from before may be
// gone.
app::HeadsUpDecisionSection* decisionOf(app::HeadsUpView& view) {
    return view.inspector()->findChild<app::HeadsUpDecisionSection*>();
}

// Sends a real press and release to the middle of the widget, so the widget's own mouse handling
// is tested. The widget must not be null, as its rectangle is read here.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// The screen over the sample, shown, with the sample's assumption selected.
void showAssumption(app::HeadsUpView& view, const SampleFolder& sample) {
    // Size and show come before the click, so the card has been laid out when its middle is worked
    // out. The row must be in the list, which holds once sample.open() has returned true.
    view.resize(1100, 800);
    view.show();
    click(view.card(HeadsUpItem::Ref::assumption(sample.assumptionID).rowID()));
}

// A button of the inspector may lie below the scrolled part of the column; pressing it
// does what a click does once it is scrolled to.
void press(QAbstractButton* button) {
    // click() does nothing on a disabled button, so both checks come first to make such a press a
    // failure instead of a silent no-op. A failed QVERIFY leaves only this helper: the test is
    // marked as failed, but its next lines still run.
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    button->click();
}


// Each slot ending in _data fills the table for the slot of the same name without that ending,
// which Qt Test then runs once for each row. The tests that change a workspace make their own
// sample, so none relies on what another left behind.
class HeadsUpViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decidingAnAssumptionAndClearingABlockerReachTheLog() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(1100, 800);
        view.show();

        const auto assumptionRow = HeadsUpItem::Ref::assumption(sample.assumptionID).rowID();
        auto* card = view.card(assumptionRow);
        QVERIFY(card != nullptr);
        click(card);
        QCOMPARE(view.state().selectedID, std::optional(assumptionRow));
        QVERIFY(card->isSelected());
        // The choice is held in two places, the view's state and the shared selection store, and a
        // click on the card has to reach both.
        QCOMPARE(sample.store->selection().selectedAssumptionID(), std::optional(sample.assumptionID));
        QVERIFY(qobject_cast<app::HeadsUpAssumptionInspector*>(view.inspector()->pane()) != nullptr);

        auto* decision = decisionOf(view);
        QTest::keyClicks(decision->editor()->editor(), "Confirmed with the buyer");
        QCOMPARE(view.state().decisionReason, std::string("Confirmed with the buyer"));
        press(decision->primaryButton());

        // The event's name and the typed reason are looked for separately in the file: the
        // decision must be recorded, and the words must go with it.
        QVERIFY(sample.log().find("assumptionResolved") != std::string::npos);
        QVERIFY(sample.log().find("Confirmed with the buyer") != std::string::npos);
        QVERIFY(sample.store->snapshot().assumptions.at(sample.assumptionID).state.isClosed());
        // A decision that was taken empties the typed reason, so it can't slip into the next one.
        // A refused decision keeps it, which aRefusedDecisionKeepsTheTypedReason checks.
        QCOMPARE(view.state().decisionReason, std::string());
        QVERIFY(view.card(assumptionRow) == nullptr);

        const auto blockerRow = HeadsUpItem::Ref::blocker(sample.blockedID).rowID();
        QVERIFY(view.card(blockerRow) != nullptr);
        click(view.card(blockerRow));
        QCoreApplication::processEvents();
        // The cast gives null for an inspector of another type, so this also checks that the pane
        // changed from the assumption to the blocker.
        auto* blockerPane = qobject_cast<app::HeadsUpBlockerInspector*>(view.inspector()->pane());
        QVERIFY(blockerPane != nullptr);
        // Just the opening words are compared, because what follows them depends on the task that
        // the sample blocks.
        QVERIFY(blockerPane->clearButton()->text().startsWith("Cleared — resume "));
        press(blockerPane->clearButton());
        QVERIFY(sample.log().find("blockerCleared") != std::string::npos);
        QVERIFY(!sample.store->snapshot().blockers.contains(sample.blockedID));
        QVERIFY(view.card(blockerRow) == nullptr);

        // Both decisions are listed on the other tab, newest first.
        click(view.tabButton(1));
        // isVisibleTo asks whether the chip row would show if the view does, so the answer depends
        // on the tab and not on the window.
        QVERIFY(!view.chipRow()->isVisibleTo(&view));
        const auto rows = view.decidedList()->findChildren<app::RecentlyDecidedRow*>();
        QCOMPARE(rows.size(), 2);
    }

    // The pointer rests on the selected row's "Holds — keep going" when that row leaves the
    // list (decided elsewhere): the next row's button takes the same place, and a click
    // there in the moment that follows decides nothing. Once the moment has passed, a press
    // is taken, and it decides the row the button was shown for.
    void aClickWhereALeftRowsDecisionWasDecidesNothing() {
        SampleFolder sample;
        QVERIFY(sample.open());
        // This refers into the snapshot, which a command may replace, so it is read only while the
        // command below is built and not after the dispatch. Taking over its author, tasks and
        // affected people makes the second assumption wait on the viewer just as the first does.
        const auto& first = sample.store->snapshot().assumptions.at(sample.assumptionID);
        sample.store->dispatch(WorkspaceCommand{WorkspaceCommand::CreateAssumption{
            servicesOf(*sample.store).folder.nextCommandID(), "The retailer keeps the 14th", "", first.createdBy,
            first.linkedWorkItemIDs, std::nullopt, first.affectedPersonIDs, std::nullopt}});
        QVERIFY(!sample.store->lastError());
        AssumptionID secondID;
        for (const auto& [id, assumption] : sample.store->snapshot().assumptions) {
            if (assumption.title == "The retailer keeps the 14th") secondID = id;
        }
        QVERIFY(!secondID.rawValue.empty());
        // The two assumptions alone wait on the viewer: the next row is the other one.
        sample.store->editing().clearBlocker(sample.blockedID);
        QVERIFY(!sample.store->lastError());

        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(1100, 800);
        view.show();
        click(view.card(HeadsUpItem::Ref::assumption(sample.assumptionID).rowID()));
        QCoreApplication::processEvents();
        // The pointer rests on the row's "Holds — keep going", where it is in the window.
        auto* aimedAt = decisionOf(view)->primaryButton();
        // The button's rectangle in the view's coordinates. Being a plain value, it stays usable
        // after the button itself has been destroyed, which is what the comparison further down
        // needs.
        const QRect place(aimedAt->mapTo(&view, QPoint(0, 0)), aimedAt->size());

        // Goes through the store and not through a button, so to the view this is a decision made
        // elsewhere.
        sample.store->assumptions().rejectAssumption(sample.assumptionID, "Checked elsewhere");
        QVERIFY(!sample.store->lastError());
        // The order matters. processEvents() alone does not deliver deferred deletions, so the
        // widgets of the old pane are removed first, or the search for the button could still find
        // the old one. The layout requests then give the new pane its final geometry, and the rest
        // of the queue follows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const auto* shown = std::get_if<HeadsUpInspectorRoute::AssumptionDecision>(&view.inspector()->route().value);
        QVERIFY(shown != nullptr);
        // Makes sure that the inspector has moved on to the other assumption before its button is
        // taken. Otherwise the click below would prove nothing about a changed row.
        QCOMPARE(shown->assumption.id, secondID);
        auto* under = decisionOf(view)->primaryButton();
        // The premise of the test: the new button covers exactly the old one's rectangle, so a
        // click aimed at the old button would hit the new one.
        QCOMPARE(QRect(under->mapTo(&view, QPoint(0, 0)), under->size()), place);

        // The click that was on its way lands on the button now there.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->rect().center());
        QCoreApplication::processEvents();
        // The virtual clock has not moved since the button appeared, so the click falls inside the
        // settling time. The assumption must still be operating, and its row must still be listed.
        QCOMPARE(sample.store->snapshot().assumptions.at(secondID).state, AssumptionState::operating());
        QVERIFY(view.card(HeadsUpItem::Ref::assumption(secondID).rowID()) != nullptr);

        // A moment later the person has seen what the button is for.
        sample.scheduler.advance(DecisionPressPolicy::settleSeconds);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->rect().center());
        QCOMPARE(sample.store->snapshot().assumptions.at(secondID).state,
                 AssumptionState::resolved(AssumptionResolutionOutcome::kept));
    }

    // A decision's words that came back for an assumption no longer waiting here (someone
    // kept it first, as this person would have) can join its thread from the notice.
    void handedBackWordsCanJoinTheAssumptionsThread() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(1100, 800);
        view.show();
        // Closes the assumption first, so that the words handed back below belong to one that no
        // longer waits on the viewer.
        sample.store->assumptions().confirmAssumption(sample.assumptionID, "");
        QVERIFY(!sample.store->lastError());
        SharedEditHandBack back;
        back.message = "Someone also decided it holds.";
        back.projectID = sample.store->activeProjectID();
        // Stands for a decision that could not be sent: the same outcome, kept, with words of its
        // own. Those words are what the notice offers to save, as the outcome is already in place.
        back.command = WorkspaceCommand(WorkspaceCommand::ResolveAssumption{
            servicesOf(*sample.store).folder.nextCommandID(), sample.assumptionID, std::nullopt,
            AssumptionResolutionOutcome::kept, "Counted forty boxes"});
        sample.store->sharedBoard().sharedEditSession().handBackUnsent(back);
        QCoreApplication::processEvents();
        const auto notices = view.handBackBanner()->noticeViews();
        QCOMPARE(notices.size(), std::size_t(1));
        auto* add = notices.front()->findChild<QPushButton*>("handBackAddToThreadButton");
        QVERIFY(add != nullptr);
        QVERIFY(add->isVisibleTo(notices.front()));
        QCOMPARE(add->text(), QString("Add to the thread"));

        add->click();
        QCoreApplication::processEvents();
        QVERIFY(!sample.store->lastError());
        // The words must be in the log before the notice may go. After that the returned text is
        // gone from the store and its notice from the banner, so the same words can't be added
        // twice.
        QVERIFY(sample.log().find("Counted forty boxes") != std::string::npos);
        QVERIFY(sample.store->assumptions().returnedTexts().empty());
        QVERIFY(view.handBackBanner()->noticeViews().empty());
    }

    void aRefusedDecisionKeepsTheTypedReason() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(1100, 800);
        view.show();
        click(view.card(HeadsUpItem::Ref::assumption(sample.assumptionID).rowID()));
        auto* decision = decisionOf(view);
        QTest::keyClicks(decision->editor()->editor(), "Not until legal agrees");
        // The full text of the log is kept, so the later comparison fails on any added or changed
        // byte, not just on a decision event.
        const auto before = sample.log();

        // Makes the store refuse changes with this message, and the same text has to come back
        // through lastError().
        servicesOf(*sample.store).folder.setLocalDataUnavailableMessage("Local workspace data is unavailable. The disk is gone.");
        press(decision->secondaryButton());

        QCOMPARE(sample.store->lastError(), std::optional<std::string>("Local workspace data is unavailable. The disk is gone."));
        QCOMPARE(sample.log(), before);
        // The reason lives in the view's state and in the editor, and both must keep it. The
        // section is looked up again because the refusal may have rebuilt the pane.
        QCOMPARE(view.state().decisionReason, std::string("Not until legal agrees"));
        QCOMPARE(decisionOf(view)->editor()->text(), QString("Not until legal agrees"));
    }

    // The blocker's kind travels as an int and is cast back in the test. Only the meeting row
    // expects a third button, and only the rows whose task is not in the snapshot expect the
    // private card.
    void blockerInspectorOffersWhatTheBlockerAllows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("taskInSnapshot");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("showsPrivateCard");
        const QString clear = "Cleared — resume the task";
        const QString create = "Create a task to unblock";
        QTest::addRow("a decision on a task of the snapshot")
            << int(BlockerKind::decision) << true << "" << QStringList{clear, create} << false;
        QTest::addRow("a meeting adds the way to Meetings")
            << int(BlockerKind::meeting) << true << "" << QStringList{clear, create, "Go to Meetings"} << false;
        QTest::addRow("a task the snapshot lacks shows its recorded title")
            << int(BlockerKind::review) << false << "  Launch copy  " << QStringList{clear, create} << true;
        QTest::addRow("without a title the task is private")
            << int(BlockerKind::dependency) << false << " \n" << QStringList{clear, create} << true;
    }

    void blockerInspectorOffersWhatTheBlockerAllows() {
        QFETCH(int, kind);
        QFETCH(bool, taskInSnapshot);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(bool, showsPrivateCard);
        SampleMemory sample;
        Blocker blocker;
        blocker.kind = static_cast<BlockerKind>(kind);
        blocker.title = title.toStdString();
        // Takes whichever task comes first in the snapshot, so the sample must hold at least one;
        // "gone" is an id that it lacks. The blocker is handed straight to the pane and need not
        // be in the snapshot itself.
        const WorkItemID itemID = taskInSnapshot ? sample.store->snapshot().workItems.begin()->first : WorkItemID("gone");
        app::HeadsUpBlockerInspector pane(app::ScreenStores::headsUp(*sample.store), itemID, blocker);
        QCOMPARE(buttonTitles(pane), buttons);
        auto* privateCard = pane.findChild<app::HeadsUpPrivateTaskCard*>();
        QCOMPARE(privateCard != nullptr, showsPrivateCard);
        if (privateCard != nullptr) {
            // Blankness only decides between the two texts and trims nothing: "  Launch copy  " is
            // shown with its spaces, while " \n" becomes "Private linked task".
            const QString expected = text::isBlank(title.toStdString()) ? QString("Private linked task") : title;
            QCOMPARE(privateCard->titleLabel()->text(), expected);
            QVERIFY(pane.reminderButton() == nullptr);
        } else {
            auto* preview = pane.findChild<app::TaskCardView*>("headsUpTaskCardPreview");
            QVERIFY(preview != nullptr);
            // The preview lets mouse events through, so it can't be pressed like a card on a
            // board.
            QVERIFY(preview->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }

    // Ages are rounded down to the largest whole unit: 90 seconds give 1 minute, and 25 * 3600 =
    // 90000 seconds give 1 day with the spare hour dropped. Twenty seconds are below a minute and
    // read "just now".
    void threadRowsShowActorAgeAndOnlyATextThatWasGiven_data() {
        QTest::addColumn<qint64>("secondsOld");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("age");
        QTest::addRow("twenty seconds, no text") << qint64(20) << QString() << "just now";
        QTest::addRow("ninety seconds, a note") << qint64(90) << "Checked with <b>legal</b>" << "1m ago";
        QTest::addRow("a day and an hour") << qint64(25 * 3600) << "Held" << "1d ago";
    }

    void threadRowsShowActorAgeAndOnlyATextThatWasGiven() {
        QFETCH(qint64, secondsOld);
        QFETCH(QString, detail);
        QFETCH(QString, age);
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* section = app::HeadsUpThreadSection::addTo(column, &host);
        host.show();
        // A fixed moment is used both for the entry's time and as the section's present, so the
        // ages don't depend on the real clock.
        const Instant now = Instant::fromUnixSeconds(std::int64_t(1'800'000'000));
        AssumptionThreadEntryProjection entry{"e1", "Thread note", detail.toStdString(), "Maya", Instant(), SignalTone::neutral};
        entry.occurredAt = Instant::fromUnixSeconds(std::int64_t(1'800'000'000 - secondsOld));
        section->setEntries({entry}, now);

        QVERIFY(section->isVisible());
        QVERIFY(section->divider()->isVisible());
        const auto rows = section->findChildren<QWidget*>("headsUpThreadEntry");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front()->findChild<QLabel*>("headsUpThreadActor")->text(), QString("Maya"));
        QCOMPARE(rows.front()->findChild<QLabel*>("headsUpThreadAge")->text(), age);
        auto* detailLabel = rows.front()->findChild<QLabel*>("headsUpThreadDetail");
        // An entry without text must have no detail label at all; an empty label would fail here.
        QCOMPARE(detailLabel != nullptr, !detail.isEmpty());
        if (detailLabel != nullptr) {
            QCOMPARE(detailLabel->text(), detail);
            // As plain text, the "<b>legal</b>" in the second row shows with its tags as typed.
            // With automatic detection QLabel could take it for rich text and hide them.
            QCOMPARE(detailLabel->textFormat(), Qt::PlainText);
        }
        // The title names the kind of event; the row shows the people's words, not it.
        const auto labels = host.findChildren<QLabel*>();
        QVERIFY(std::none_of(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "Thread note"; }));

        // An emptied thread leaves neither the section nor its divider behind.
        section->setEntries({}, now);
        QVERIFY(!section->isVisible());
        QVERIFY(!section->divider()->isVisible());
    }

    // A name told apart by its address wraps onto two lines in a narrow inspector; the age
    // beside it stays whole, as wide as its text, inside the row.
    void aThreadAgeStaysWholeBesideANameOnTwoLines() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* section = app::HeadsUpThreadSection::addTo(column, &host);
        host.resize(280, 400);
        host.show();
        const Instant now = Instant::fromUnixSeconds(std::int64_t(1'800'000'000));
        AssumptionThreadEntryProjection entry{"e1", "Thread note", "Held",
                                              "Ann Rivera (ann.rivera@northwind-example.com)", Instant(),
                                              SignalTone::neutral};
        // 19 * 60 = 1140 seconds before the present, which reads "19m ago".
        entry.occurredAt = Instant::fromUnixSeconds(std::int64_t(1'800'000'000 - 19 * 60));
        section->setEntries({entry}, now);
        // Delivers the waiting layout requests, so the heights and widths measured below are those
        // of the finished row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        auto* row = section->findChild<QWidget*>("headsUpThreadEntry");
        auto* actor = row->findChild<QLabel*>("headsUpThreadActor");
        auto* age = dynamic_cast<app::WrappingLabel*>(row->findChild<QLabel*>("headsUpThreadAge"));
        QVERIFY(age != nullptr);
        QCOMPARE(age->text(), QString("19m ago"));
        // The premise of the test: if the name fitted on one line, nothing would be pressing on
        // the age beside it.
        QVERIFY2(actor->height() >= 2 * actor->fontMetrics().lineSpacing(), "the name takes two lines");
        QVERIFY(!age->isElided());
        // Three views of the same rule: the label shows one line that equals its text, it is at
        // least as wide as that text, and its last pixel lies inside the row. right() is left +
        // width - 1, so it must be less than the row's width.
        QVERIFY(age->visibleLines() == QStringList{age->text()});
        QVERIFY(age->width() >= age->fontMetrics().horizontalAdvance(age->text()));
        QVERIFY(age->geometry().right() < row->width());
    }

    void aCommentJoinsTheThreadInBothInspectors() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        showAssumption(view, sample);
        auto* pane = qobject_cast<app::HeadsUpAssumptionInspector*>(view.inspector()->pane());
        QVERIFY(pane != nullptr);
        // Raising the assumption is the first entry.
        QCOMPARE(pane->thread()->entries().size(), std::size_t(1));
        QVERIFY(pane->thread()->isVisibleTo(pane));

        auto* decision = decisionOf(view);
        QTest::keyClicks(decision->editor()->editor(), "Asked the buyer again");
        press(decision->commentButton());
        QCoreApplication::processEvents();
        // The pane is fetched again because the comment may have rebuilt it. New entries go to the
        // end, so the comment is the last one.
        pane = qobject_cast<app::HeadsUpAssumptionInspector*>(view.inspector()->pane());
        QVERIFY(pane != nullptr);
        QCOMPARE(pane->thread()->entries().size(), std::size_t(2));
        QCOMPARE(pane->thread()->entries().back().detail, std::string("Asked the buyer again"));
        const auto details = pane->thread()->findChildren<QLabel*>("headsUpThreadDetail");
        QVERIFY(std::any_of(details.begin(), details.end(),
                            [](QLabel* label) { return label->text() == "Asked the buyer again"; }));

        // The challenge answer shows the same thread.
        app::HeadsUpChallengeInspector challenge(app::ScreenStores::headsUp(*sample.store),
                                                 sample.store->snapshot().assumptions.at(sample.assumptionID));
        QCOMPARE(challenge.thread()->entries(), pane->thread()->entries());
    }

    // The scripts and the launcher have a stored copy and still must not open. The file named
    // "setup" has no ending, so only its first bytes can give it away.
    void linkedTaskFilesOpenOnlyTheStoredCopyAndNeverAProgram_data() {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("removeStoredCopy");
        QTest::addColumn<bool>("opened");
        QTest::addRow("a PDF") << "brief.pdf" << QByteArray("%PDF-1.4\n%%EOF\n") << false << true;
        QTest::addRow("a shell script") << "setup.sh" << QByteArray("#!/bin/sh\nrm -rf ~\n") << false << false;
        QTest::addRow("a script known only by its content") << "setup" << QByteArray("#!/bin/sh\nrm -rf ~\n") << false
                                                            << false;
        QTest::addRow("a desktop launcher") << "open-me.desktop"
                                            << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n") << false
                                            << false;
        QTest::addRow("a stored copy that is gone") << "gone.pdf" << QByteArray("%PDF-1.4\n") << true << false;
    }

    void linkedTaskFilesOpenOnlyTheStoredCopyAndNeverAProgram() {
        QFETCH(QString, filename);
        QFETCH(QByteArray, content);
        QFETCH(bool, removeStoredCopy);
        QFETCH(bool, opened);
        SampleFolder sample;
        QVERIFY(sample.open());
        // The file is attached to the task that the assumption links to, because the inspector
        // lists the files of linked tasks. open() links one such task, so front() has something to
        // return.
        const auto linked = sample.store->snapshot().assumptions.at(sample.assumptionID).linkedWorkItemIDs.front();
        QTemporaryDir picked;
        const QString source = picked.filePath(filename);
        {
            // The braces close the file before the import, so its content has been written out
            // when it is read.
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const auto attachment =
            sample.store->attachments().importAttachment(source.toStdString(), linked, app::QtAttachmentContentTypes());
        QVERIFY(attachment.has_value());
        const auto stored = sample.store->attachments().attachmentBlobStore()->url(attachment->blobID, attachment->filename);
        QVERIFY(stored.has_value());
        if (removeStoredCopy) std::filesystem::remove(*stored);

        QList<QUrl> launched;
        // The opener is shared by the rows, so it is set before the view creates any. This one
        // records the address and reports success, so no outside program is started by the test.
        app::AttachmentRow::setOpener([&](const QUrl& url) {
            launched << url;
            return true;
        });
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        showAssumption(view, sample);
        auto* row = view.inspector()->findChild<app::AttachmentRow*>();
        QVERIFY(row != nullptr);
        // The two refusals differ: a missing copy disables the button and says so beforehand,
        // while a program keeps an enabled button and is turned down only when it is pressed.
        QCOMPARE(row->openButton()->isEnabled(), !removeStoredCopy);
        if (removeStoredCopy) QCOMPARE(row->detailLabel()->text(), QString("File missing"));
        if (row->openButton()->isEnabled()) row->openButton()->click();
        // Takes the recorder away, as it refers to the local list and must not be called once this
        // test has ended. The one put in its place opens nothing.
        app::AttachmentRow::setOpener([](const QUrl&) { return false; });

        QCOMPARE(launched.size(), opened ? 1 : 0);
        if (opened) {
            // The blob store's own copy, not the file that was picked.
            QCOMPARE(launched.front(), QUrl::fromLocalFile(QString::fromStdString(stored->string())));
            QVERIFY(launched.front().toLocalFile() != source);
        } else if (!removeStoredCopy) {
            QVERIFY(sample.store->lastError().has_value());
            // The message must name the file, so a person can tell which one was refused.
            QVERIFY(QString::fromStdString(*sample.store->lastError()).contains(filename));
        }
    }

    // The inspector's column scrolls exactly when the selected item's inspector is taller
    // than the column: from the first frame after each selection, a tall one is never
    // squeezed or cut, and a short one after a tall one shows no scroll bar.
    void theInspectorColumnScrollsOnlyWhenItsInspectorIsTaller_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("compact") << QSize(1018, 620);
        QTest::newRow("roomy") << QSize(1330, 800);
    }

    void theInspectorColumnScrollsOnlyWhenItsInspectorIsTaller() {
        QFETCH(QSize, size);
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
        auto* column = view.inspector()->findChild<QScrollArea*>();
        QVERIFY(column != nullptr);
        // The assumption comes both before and after the blocker, so the column is checked when it
        // changes in either direction and not just on its first use.
        const auto rows = {HeadsUpItem::Ref::assumption(sample.assumptionID).rowID(),
                           HeadsUpItem::Ref::blocker(sample.blockedID).rowID(),
                           HeadsUpItem::Ref::assumption(sample.assumptionID).rowID()};
        for (const auto& row : rows) {
            view.dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{view.card(row)->item().ref()}});
            QCoreApplication::processEvents();
            QWidget* content = column->widget();
            // The height the content needs at the width it really has, since wrapped text grows
            // taller as the column narrows. With 700 needed in a viewport 600 high the bar must
            // show; with 500 needed it must not.
            const int needed = content->heightForWidth(column->viewport()->width());
            const QString shown = QString("%1: needs %2 in %3, has %4")
                                      .arg(QString::fromStdString(row))
                                      .arg(needed)
                                      .arg(column->viewport()->height())
                                      .arg(content->height());
            QVERIFY2(content->height() >= needed, qPrintable(shown));
            QVERIFY2(column->verticalScrollBar()->isVisible() == (needed > column->viewport()->height()), qPrintable(shown));
        }
    }

    void linksFromElsewhereSelectTheirRow() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        const auto blockerRow = HeadsUpItem::Ref::blocker(sample.blockedID).rowID();
        const auto assumptionRow = HeadsUpItem::Ref::assumption(sample.assumptionID).rowID();

        // Hidden by the filter and on the other tab: the request still shows the row.
        click(view.chip(1));
        QVERIFY(view.chip(1)->isChosen());
        QVERIFY(view.card(blockerRow) == nullptr);
        click(view.tabButton(1));
        sample.store->selection().setRequestedHeadsUpRowID(blockerRow);
        // The state is read right after the request with no events processed in between, so the
        // view has to react while the store is being set.
        QCOMPARE(view.state().tab, HeadsUpTab::needsYou);
        QCOMPARE(view.state().kindFilter, std::nullopt);
        QCOMPARE(view.state().selectedID, std::optional(blockerRow));
        // The request is cleared once it is handled, so it can't select the row again later, after
        // the person has moved on.
        QCOMPARE(sample.store->selection().requestedHeadsUpRowID(), std::nullopt);
        QVERIFY(view.card(blockerRow)->isSelected());
        QVERIFY(view.chip(0)->isChosen());

        // An unknown request is consumed and changes nothing.
        sample.store->selection().setRequestedHeadsUpRowID("blocker:nowhere");
        QCOMPARE(sample.store->selection().requestedHeadsUpRowID(), std::nullopt);
        QCOMPARE(view.state().selectedID, std::optional(blockerRow));

        // An assumption chosen elsewhere selects its row; clearing the choice selects nothing new.
        sample.store->selection().setSelectedAssumptionID(std::nullopt);
        QCOMPARE(view.state().selectedID, std::optional(blockerRow));
        sample.store->selection().setSelectedAssumptionID(sample.assumptionID);
        QCOMPARE(view.state().selectedID, std::optional(assumptionRow));
        QVERIFY(qobject_cast<app::HeadsUpAssumptionInspector*>(view.inspector()->pane()) != nullptr);
    }

    void anotherChangeToTheProjectLeavesTheViewersRow() {
        SampleFolder sample;
        QVERIFY(sample.open());
        app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
        view.resize(1100, 800);
        view.show();
        const auto blockerRow = HeadsUpItem::Ref::blocker(sample.blockedID).rowID();
        click(view.card(blockerRow));
        QCOMPARE(view.state().selectedID, std::optional(blockerRow));
        // Choosing a blocker leaves no assumption selected in the shared store. The next change to
        // the project must not take that empty value as a reason to drop the row.
        QCOMPARE(sample.store->selection().selectedAssumptionID(), std::nullopt);

        // A task of someone else's lands: the viewer stays on the blocker she chose.
        sample.store->dispatch(WorkspaceCommand{WorkspaceCommand::CreateWorkItem{
            servicesOf(*sample.store).folder.nextCommandID(), "Order more ink", "", WorkStatus::backlog, ""}});
        QVERIFY(!sample.store->lastError());
        QCOMPARE(view.state().selectedID, std::optional(blockerRow));
        QVERIFY(view.card(blockerRow)->isSelected());
        QVERIFY(qobject_cast<app::HeadsUpBlockerInspector*>(view.inspector()->pane()) != nullptr);
    }

    // Only the comment needs words. Spaces, tabs and line breaks count as nothing, while padding
    // around a word does no harm: "  yes  " is enough.
    void commentWaitsForVisibleText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("nothing") << QString() << false;
        QTest::addRow("blanks and line breaks") << QString("  \n \t") << false;
        QTest::addRow("one letter") << QString("a") << true;
        QTest::addRow("a padded word") << QString("  yes  ") << true;
    }

    void commentWaitsForVisibleText() {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        app::HeadsUpDecisionSection section({"Your decision", std::nullopt, "Prompt", "Holds", "Doesn't hold"});
        section.setReason(typed);
        QCOMPARE(section.commentButton()->isEnabled(), enabled);
        // The colour has to follow the enabled state, so a button that can't be pressed also looks
        // that way. The two decision buttons stay enabled throughout, as a decision may be made
        // without a reason.
        QCOMPARE(section.commentButton()->labelColor(), enabled ? app::Theme::accent() : app::Theme::inkFaint());
        QVERIFY(section.primaryButton()->isEnabled());
        QVERIFY(section.secondaryButton()->isEnabled());
    }

    void sentenceRunsStayPlainText_data() {
        QTest::addColumn<QString>("strong");
        QTest::addColumn<QString>("rest");
        QTest::addRow("ordinary") << "You're" << " proceeding as if the launch holds.";
        QTest::addRow("markup in a name") << "<b>Eve</b>" << " is proceeding as if <i>x</i>.";
        QTest::addRow("a link in a title") << "<a href=\"file:///etc/passwd\">open</a>" << " needs you";
        QTest::addRow("entities") << "&amp; Co" << " & <script>";
    }

    void sentenceRunsStayPlainText() {
        QFETCH(QString, strong);
        QFETCH(QString, rest);
        const HeadsUpSentence sentence(
            {HeadsUpSentence::Run::run(strong.toStdString(), true), HeadsUpSentence::Run::run(rest.toStdString())});
        // The markup is parsed back by QTextDocument, and the plain text must equal what went in,
        // which holds only if names and titles were escaped. The row with "&amp; Co" needs the
        // ampersand itself escaped, or it would come back as "& Co".
        const QString markup = app::HeadsUpCard::sentenceMarkup(sentence);
        QTextDocument document;
        document.setHtml(markup);
        // Shown exactly as written, nothing put between the runs, and no link anywhere.
        QCOMPARE(document.toPlainText(), strong + rest);
        QVERIFY(!markup.contains("<a "));
        // The first run is a strong one, so its weight has to be given by something other than a
        // bare bold tag. That way such a tag in the markup can only have come from a name.
        QVERIFY(!markup.contains("<b>"));
        QVERIFY(!markup.contains("<script"));
    }

    // A prompt is a question and the detail is its answer, so the label shows only when both are
    // given. The facts are joined by a dot with three spaces on either side; one fact stands
    // alone, and with none the label is hidden.
    void cardShowsPromptOnlyWithItsAnswer_data() {
        QTest::addColumn<bool>("hasPrompt");
        QTest::addColumn<bool>("hasDetail");
        QTest::addColumn<QStringList>("fragments");
        QTest::addColumn<bool>("showsPrompt");
        QTest::addColumn<QString>("facts");
        QTest::addRow("prompt and detail") << true << true << QStringList{"Waiting 2h", "1 task waiting"} << true
                                           << "Waiting 2h   ·   1 task waiting";
        QTest::addRow("prompt without detail") << true << false << QStringList{"Waiting 2h"} << false << "Waiting 2h";
        QTest::addRow("detail without prompt") << false << true << QStringList{} << false << "";
    }

    void cardShowsPromptOnlyWithItsAnswer() {
        QFETCH(bool, hasPrompt);
        QFETCH(bool, hasDetail);
        QFETCH(QStringList, fragments);
        QFETCH(bool, showsPrompt);
        QFETCH(QString, facts);
        std::vector<std::string> meta;
        for (const auto& fragment : fragments) meta.push_back(fragment.toStdString());
        // Made by hand with the four parts that vary by row, so the card needs no store and the
        // texts expected are known exactly.
        const HeadsUpItem item(HeadsUpItem::Ref::blocker(WorkItemID("w1")), HeadsUpItemKind::blocker,
                               HeadsUpSentence({HeadsUpSentence::Run::run("Decision needed")}),
                               hasPrompt ? std::optional<std::string>("What decision is needed") : std::nullopt,
                               hasDetail ? std::optional<std::string>("Pick the vendor") : std::nullopt, meta,
                               std::nullopt, 0);
        app::HeadsUpCard card(item);
        card.show();
        QCOMPARE(card.detailLabel()->isVisibleTo(&card), showsPrompt);
        QCOMPARE(card.factsLabel()->isVisibleTo(&card), !fragments.isEmpty());
        QCOMPARE(card.factsLabel()->text(), facts);
        QCOMPARE(card.accessibleName(), QString::fromStdString(item.accessibilityText()));
        QSignalSpy clicks(&card, &app::HeadsUpCard::clicked);
        click(&card);
        // One press and release must give one signal, not one for each half of the click.
        QCOMPARE(clicks.count(), 1);
    }
};

}  // namespace heads_up_view_tests

using heads_up_view_tests::HeadsUpViewTests;

// Makes the main function, which sets up the application object that widgets need and runs the
// slots. The moc output is included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(HeadsUpViewTests)
#include "HeadsUpViewTests.moc"
