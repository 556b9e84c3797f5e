// Text typed into a shared project that the development server in this process does not
// take, as the window shows it: a reason typed in Varid Ez comes back into the editor it
// was typed in, and an assumption row typed in the task inspector comes back among the
// task's rows with the server's reason.
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cstddef>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/FileChooser.hpp"
#include "app/screens/headsup/HeadsUpActionButton.hpp"
#include "app/screens/headsup/HeadsUpAssumptionInspector.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/headsup/HeadsUpThreadSection.hpp"
#include "app/screens/headsup/HeadsUpInspector.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "devserver/FaultScript.hpp"
#include "support/SharedDeviceHarness.hpp"

using namespace dovede;

namespace handed_back_typed_text_server_tests {

class NoFiles final : public app::FileChooser {
public:
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)>) override {}
};

struct NameOnlyTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// Bob's shared project with a task and an assumption on it that names him, so that it
// waits for him in Varid Ez.
struct Launch : testing::SharedDeviceHarness {
    AuthSession bob = signUp("bob@example.com");
    testing::Device laptop = open(bob, folder / "bob-laptop");
    SharedWorkspaceProjectBinding shared;
    WorkItemID poster{"missing"};
    AssumptionID printer{"missing"};

    Launch()
        : testing::SharedDeviceHarness([](devserver::DevServerOptions& options) { options.testFaults = true; }) {
        if (run(laptop->sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt))) return;
        shared = *laptop->activeSharedProjectBinding();
        poster = run(laptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""))
                     .value_or(WorkItemID("missing"));
        const auto viewer = laptop->access().viewerPersonID();
        if (!viewer || !laptop->assumptions().raiseOnTask("The printer keeps Friday", poster, {*viewer})) return;
        settle();
        for (const auto& [id, assumption] : laptop->snapshot().assumptions) {
            if (assumption.title == "The printer keeps Friday") printer = id;
        }
    }

    bool ready() const { return printer != AssumptionID("missing") && !laptop->lastError(); }

    void answerNextAppend(int status, const std::string& code, const std::string& message, int times = 1) {
        devserver::Fault fault;
        fault.times = times;
        fault.method = "POST";
        fault.pathPrefix = "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() + "/projects/" +
                           shared.serverProjectID.lowercaseString() + "/events";
        fault.status = status;
        fault.code = code;
        fault.message = message;
        server.server->faults()->add(fault);
    }

    void settleWindow() {
        settle();
        QCoreApplication::processEvents();
    }
};

void typeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Varid Ez shown with the assumption's card selected and `typed` in its decision's editor;
// that decision section, none when the card or its editor is missing.
app::HeadsUpDecisionSection* typedReason(app::HeadsUpView& view, const AssumptionID& assumptionID, const QString& typed) {
    view.resize(1100, 800);
    view.show();
    auto* card = view.card(HeadsUpItem::Ref::assumption(assumptionID).rowID());
    if (card == nullptr) return nullptr;
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    auto* decision = view.inspector()->findChild<app::HeadsUpDecisionSection*>();
    if (decision != nullptr) typeInto(decision->editor()->editor(), typed);
    return decision;
}

// `typed` as the reason of a decision made in Varid Ez ("Doesn't hold" when `reject`, else
// "Holds") whose append the server answers with `status`; false when the card or its
// editor is missing.
bool decidedWhileAnswered(Launch& wire, app::HeadsUpView& view, const QString& typed, bool reject, int status,
                          const std::string& code, const std::string& message) {
    app::HeadsUpDecisionSection* decision = typedReason(view, wire.printer, typed);
    if (decision == nullptr) return false;
    wire.answerNextAppend(status, code, message);
    (reject ? decision->secondaryButton() : decision->primaryButton())->click();
    wire.settleWindow();
    return true;
}

// `typed` commented without deciding in Varid Ez while the server puts appends off; false
// when the card or its editor is missing.
bool commentedWhileBusy(Launch& wire, app::HeadsUpView& view, const QString& typed) {
    app::HeadsUpDecisionSection* decision = typedReason(view, wire.printer, typed);
    if (decision == nullptr) return false;
    wire.answerNextAppend(503, "server_busy", "This shared project is busy with other changes. Try again shortly.",
                          1000);
    decision->commentButton()->click();
    wire.settleWindow();
    return true;
}

// The task inspector in `window`, showing the poster, with `typed` in its first draft row;
// its assumptions section, none when it shows no draft row.
app::AssumptionsEditorSection* typedRow(Launch& wire, QWidget& window, const QString& typed) {
    auto* binding = new app::TaskInspectorBinding(
        {app::ScreenStores::taskInspector(*wire.laptop), wire.queue, wire.scheduler, std::make_shared<NoFiles>(),
         std::make_shared<NameOnlyTypes>()},
        &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(binding->column());
    window.resize(360, 900);
    window.show();
    wire.laptop->selection().selectItem(wire.poster);
    wire.settleWindow();
    app::AssumptionsEditorSection* rows = binding->column()->content()->form()->assumptions();
    if (rows->draftRows().empty()) return nullptr;
    typeInto(rows->draftRows().front()->titleEditor()->editor(), typed);
    wire.settleWindow();
    return rows;
}

class HandedBackTypedTextServerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aReasonTheServerDoesNotTakeComesBackIntoVaridEzsEditor_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reject");
        QTest::newRow("reject reason, refused for its length")
            << 422 << "TEXT_TOO_LONG" << "This text is longer than the server keeps." << true;
        // A code of the conflict class the client has never seen.
        QTest::newRow("reject reason, someone answered first")
            << 409 << "ANSWERED_FIRST" << "Someone answered this first." << true;
    }

    void aReasonTheServerDoesNotTakeComesBackIntoVaridEzsEditor() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, reject);
        Launch wire;
        QVERIFY(wire.ready());
        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "The printer closes on Fridays";
        QVERIFY(decidedWhileAnswered(wire, view, typed, reject, status, code.toStdString(), message.toStdString()));

        // The words are in the editor again, the window's error line says why, and nothing
        // is left owed or handed back elsewhere.
        auto& edits = wire.laptop->sharedBoard().sharedEditSession();
        QCOMPARE(view.state().decisionReason, typed.toStdString());
        auto* decision = view.inspector()->findChild<app::HeadsUpDecisionSection*>();
        QVERIFY(decision != nullptr);
        QCOMPARE(decision->editor()->text(), typed);
        QVERIFY(wire.laptop->lastError());
        if (status != 409) QVERIFY(wire.laptop->lastError()->find(message.toStdString()) != std::string::npos);
        QVERIFY(edits.sharedEditHandBacks().empty());
        QVERIFY(edits.owedTypedWrites().empty());
        QVERIFY(!wire.laptop->sync().syncStatus().lastError);
        QVERIFY(!wire.laptop->snapshot().assumptions.at(wire.printer).state.isClosed());
    }

    // The server says the project is gone: the window leaves it, and the note is handed back
    // where bob is then with why, never into Varid Ez's editor, which goes with the project.
    void aNoteWhoseProjectTheServerSaysIsGoneIsHandedBackNotIntoTheEditor() {
        Launch wire;
        QVERIFY(wire.ready());
        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "The printer closes on Fridays";
        QVERIFY(decidedWhileAnswered(wire, view, typed, false, 410, "WORKSPACE_DELETED",
                                     "This shared project has been deleted."));

        auto& edits = wire.laptop->sharedBoard().sharedEditSession();
        QVERIFY(wire.laptop->activeProjectID() != wire.shared.localProjectID);
        QVERIFY(view.state().decisionReason != typed.toStdString());
        QVERIFY(edits.owedTypedWrites().empty());
        QCOMPARE(edits.sharedEditHandBacks().size(), std::size_t{1});
        const SharedEditHandBack& back = edits.sharedEditHandBacks().front();
        QCOMPARE(back.copyableText(), typed.toStdString());
        QCOMPARE(back.message, std::string(StrandedSharedWrites::deletedSentence));
    }

    // Put off by a busy server, a comment typed in Varid Ez is owed when the project is
    // deleted from bob's desk; the laptop hears of it as its window comes back to the front
    // and refreshes: Varid Ez never takes the comment back into its editor, which goes with
    // the project; it waits in Settings › Projects with its text to copy.
    void aCommentOwedWhenItsProjectIsDeletedWaitsInSettingsNotInVaridEzsEditor() {
        Launch wire;
        QVERIFY(wire.ready());
        testing::Device desk = wire.open(wire.bob, wire.folder / "bob-desk");
        QVERIFY(runToEnd(servicesOf(*desk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settle();
        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        app::ProjectsSettingsSection settings(app::ScreenStores::projects(*wire.laptop));
        const QString typed = "Friday is fine by the printer";
        QVERIFY(commentedWhileBusy(wire, view, typed));
        auto& edits = wire.laptop->sharedBoard().sharedEditSession();
        QCOMPARE(edits.owedTypedWrites().size(), std::size_t{1});

        QVERIFY(wire.run(desk->projects().deleteSharedProject(wire.shared.localProjectID)));
        wire.server.server->faults()->clear();
        QVERIFY(runToEnd(servicesOf(*wire.laptop).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settleWindow();

        QVERIFY(wire.laptop->activeProjectID() != wire.shared.localProjectID);
        QVERIFY(view.state().decisionReason != typed.toStdString());
        QVERIFY(edits.owedTypedWrites().empty());
        settings.resize(1000, 700);
        settings.show();
        const auto notices = settings.strandedHandBacks()->noticeViews();
        QCOMPARE(notices.size(), std::size_t{1});
        QCOMPARE(notices.front()->findChild<QLabel*>("handBackUserText")->text(), typed);
        QVERIFY(notices.front()->findChild<QLabel*>("handBackHeadline")->text().contains("deleted"));
    }

    // A reason typed in Varid Ez and not pressed yet when the project is deleted elsewhere
    // waits in Settings with the reason, not dropped with the screen's row.
    void aReasonNotPressedWhenItsProjectIsDeletedWaitsInSettings() {
        Launch wire;
        QVERIFY(wire.ready());
        testing::Device desk = wire.open(wire.bob, wire.folder / "bob-desk");
        QVERIFY(runToEnd(servicesOf(*desk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settle();
        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        app::ProjectsSettingsSection settings(app::ScreenStores::projects(*wire.laptop));
        const QString typed = "Checked with the printer on Monday";
        QVERIFY(typedReason(view, wire.printer, typed) != nullptr);

        QVERIFY(wire.run(desk->projects().deleteSharedProject(wire.shared.localProjectID)));
        QVERIFY(runToEnd(servicesOf(*wire.laptop).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settleWindow();

        QVERIFY(wire.laptop->activeProjectID() != wire.shared.localProjectID);
        settings.resize(1000, 700);
        settings.show();
        const auto notices = settings.strandedHandBacks()->noticeViews();
        QCOMPARE(notices.size(), std::size_t{1});
        QCOMPARE(notices.front()->findChild<QLabel*>("handBackUserText")->text(), typed);
        QVERIFY(notices.front()->findChild<QLabel*>("handBackHeadline")->text().contains("deleted"));
    }

    // Taken back into Varid Ez's editor, a refused reason stays in the kept file until it is
    // sent: quitting before deciding again brings it back at the next start, into the
    // editor again; sent, it is kept no more.
    void aReasonTakenBackIntoTheEditorIsKeptAcrossARestartUntilSent() {
        Launch wire;
        QVERIFY(wire.ready());
        auto view = std::make_unique<app::HeadsUpView>(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "The printer closes on Fridays";
        QVERIFY(decidedWhileAnswered(wire, *view, typed, true, 422, "TEXT_TOO_LONG",
                                     "This text is longer than the server keeps."));
        QCOMPARE(view->state().decisionReason, typed.toStdString());
        QVERIFY(wire.laptop->sharedBoard().sharedEditHandBacks().empty());

        // What quitting keeps.
        wire.laptop->sharedBoard().sharedEditSession().keepSharedEdits();

        const auto kept =
            KeptSharedEditsStore(servicesOf(*wire.laptop).folder.runtimePaths()->keptSharedEditsURL()).load();
        QVERIFY(kept);
        QCOMPARE(kept->handBacks.size(), std::size_t{1});
        QCOMPARE(kept->handBacks.front().copyableText(), typed.toStdString());

        view.reset();
        wire.laptop.store.reset();
        wire.settle();
        testing::Device restarted = wire.open(wire.bob, wire.folder / "bob-laptop");
        wire.settle();
        QCOMPARE(restarted->sharedBoard().sharedEditHandBacks().size(), std::size_t{1});
        app::HeadsUpView again(app::ScreenStores::headsUp(*restarted));
        again.resize(1100, 800);
        again.show();
        wire.settleWindow();
        QCOMPARE(again.state().decisionReason, typed.toStdString());
        QVERIFY(restarted->sharedBoard().sharedEditHandBacks().empty());

        auto* decision = again.inspector()->findChild<app::HeadsUpDecisionSection*>();
        QVERIFY(decision != nullptr);
        decision->commentButton()->click();
        wire.settleWindow();
        QVERIFY(restarted->sharedBoard().sharedEditSession().takenTypedTexts().empty());
        QVERIFY(restarted->sharedBoard().sharedEditHandBacks().empty());
    }

    // The same words typed as the reasons of two assumptions, each handed back when its row
    // left Varid Ez: two hand-backs, one for each place.
    void theSameWordsTypedForTwoAssumptionsAreBothHandedBack() {
        Launch wire;
        QVERIFY(wire.ready());
        const auto viewer = wire.laptop->access().viewerPersonID();
        QVERIFY(viewer && wire.laptop->assumptions().raiseOnTask("The venue holds 200", wire.poster, {*viewer}));
        wire.settle();
        AssumptionID venue("missing");
        for (const auto& [id, assumption] : wire.laptop->snapshot().assumptions) {
            if (assumption.title == "The venue holds 200") venue = id;
        }
        QVERIFY(venue != AssumptionID("missing"));
        testing::Device desk = wire.open(wire.bob, wire.folder / "bob-desk");
        QVERIFY(runToEnd(servicesOf(*desk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settle();
        desk->projects().switchProject(wire.shared.localProjectID);
        wire.settle();
        wire.catchUp(desk);
        QVERIFY(desk->snapshot().assumptions.contains(venue));

        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "Checked on Monday";
        for (const AssumptionID& assumptionID : {wire.printer, venue}) {
            // The inspector the row that left had is gone before the next is typed into.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(typedReason(view, assumptionID, typed) != nullptr);
            QCOMPARE(view.state().decisionReason, typed.toStdString());
            desk->assumptions().confirmAssumption(assumptionID, "Confirmed");
            wire.settle();
            QVERIFY(!desk->lastError());
            wire.catchUp(wire.laptop);
            wire.settleWindow();
            QVERIFY(view.card(HeadsUpItem::Ref::assumption(assumptionID).rowID()) == nullptr);
        }
        const auto& handBacks = wire.laptop->sharedBoard().sharedEditHandBacks();
        QCOMPARE(handBacks.size(), std::size_t{2});
        QVERIFY(SharedTypedWrite::assumptionID(*handBacks[0].command) != SharedTypedWrite::assumptionID(*handBacks[1].command));
        QCOMPARE(view.handBackBanner()->noticeViews().size(), std::size_t{2});
    }

    // Decided on his desk first, the assumption waits on the laptop no more: its card and
    // editor are gone, so the reason and why it came back stay in view on Varid Ez.
    void aReasonWhoseAssumptionWasDecidedMeanwhileStaysInViewOnVaridEz() {
        Launch wire;
        QVERIFY(wire.ready());
        testing::Device desk = wire.open(wire.bob, wire.folder / "bob-desk");
        QVERIFY(runToEnd(servicesOf(*desk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settle();
        desk->projects().switchProject(wire.shared.localProjectID);
        wire.settle();
        wire.catchUp(desk);
        QVERIFY(desk->snapshot().assumptions.contains(wire.printer));

        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "The printer closes on Fridays";
        app::HeadsUpDecisionSection* decision = typedReason(view, wire.printer, typed);
        QVERIFY(decision != nullptr);
        desk->assumptions().confirmAssumption(wire.printer, "Confirmed with the printer");
        wire.settle();
        QVERIFY(!desk->lastError());

        decision->secondaryButton()->click();
        wire.settleWindow();

        QVERIFY(view.card(HeadsUpItem::Ref::assumption(wire.printer).rowID()) == nullptr);
        const auto notices = view.handBackBanner()->noticeViews();
        QCOMPARE(notices.size(), std::size_t{1});
        QVERIFY(notices.front()->isVisibleTo(&view));
        const auto* headline = notices.front()->findChild<QLabel*>("handBackHeadline");
        const auto* text = notices.front()->findChild<QLabel*>("handBackUserText");
        QVERIFY(headline && text);
        QCOMPARE(text->text(), typed);
        // Why, as it is: decided on his other device, his words below the sentence, nothing
        // left to decide here; told on Varid Ez alone, not on the line the Tasks screen shows.
        QVERIFY(headline->text().startsWith("You decided \u201C"));
        QVERIFY(headline->text().contains("holds on another device"));
        QVERIFY(headline->text().contains("What you typed is below"));
        QVERIFY(headline->text().endsWith("It no longer waits on you."));
        QVERIFY(wire.laptop->lastError() != std::optional(headline->text().toStdString()));
        QVERIFY(!wire.laptop->sync().syncStatus().lastError);

        // Dismissed here, it is gone from the Tasks screen's list too.
        auto* dismiss = notices.front()->findChild<QPushButton*>("handBackDismissButton");
        QVERIFY(dismiss != nullptr);
        dismiss->click();
        wire.settleWindow();
        QVERIFY(wire.laptop->sharedBoard().sharedEditHandBacks().empty());
        QVERIFY(view.handBackBanner()->noticeViews().empty());
    }

    // Decided on his desk while he is still typing on the laptop: when the laptop hears of
    // it the row goes, and what he typed is handed back in view, never emptied away.
    void aReasonStillBeingTypedWhenTheRowGoesIsHandedBackOnVaridEz() {
        Launch wire;
        QVERIFY(wire.ready());
        testing::Device desk = wire.open(wire.bob, wire.folder / "bob-desk");
        QVERIFY(runToEnd(servicesOf(*desk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
        wire.settle();
        desk->projects().switchProject(wire.shared.localProjectID);
        wire.settle();
        wire.catchUp(desk);
        QVERIFY(desk->snapshot().assumptions.contains(wire.printer));

        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "The printer closes on Fridays";
        QVERIFY(typedReason(view, wire.printer, typed) != nullptr);
        desk->assumptions().confirmAssumption(wire.printer, "Confirmed with the printer");
        wire.settle();
        QVERIFY(!desk->lastError());

        wire.catchUp(wire.laptop);
        wire.settleWindow();
        QVERIFY(view.card(HeadsUpItem::Ref::assumption(wire.printer).rowID()) == nullptr);
        const auto notices = view.handBackBanner()->noticeViews();
        QCOMPARE(notices.size(), std::size_t{1});
        const auto* headline = notices.front()->findChild<QLabel*>("handBackHeadline");
        const auto* text = notices.front()->findChild<QLabel*>("handBackUserText");
        QVERIFY(headline && text);
        QCOMPARE(text->text(), typed);
        QVERIFY(headline->text().contains(QString::fromUtf8(AssumptionsStore::unsentSentence.data(),
                                                            AssumptionsStore::unsentSentence.size())));
        // Kept across quitting like any hand-back, and nothing was sent.
        QCOMPARE(wire.laptop->sharedBoard().sharedEditHandBacks().size(), std::size_t{1});
        QVERIFY(wire.laptop->sharedBoard().sharedEditSession().owedTypedWrites().empty());
    }

    // Put off by a busy server, a comment stays in the thread it was typed in, marked as not
    // saved yet; once taken it is there once, aged like the rest.
    void aCommentTheServerPutsOffStaysInTheThreadMarkedUntilTaken() {
        Launch wire;
        QVERIFY(wire.ready());
        app::HeadsUpView view(app::ScreenStores::headsUp(*wire.laptop));
        const QString typed = "Friday is fine by the printer";
        QVERIFY(commentedWhileBusy(wire, view, typed));

        const auto shownEntries = [&] {
            // Rows the thread replaced are gone once their deletion runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::vector<std::pair<QString, QString>> shown;
            auto* inspector = view.inspector()->findChild<app::HeadsUpAssumptionInspector*>();
            if (inspector == nullptr) return shown;
            for (auto* entry : inspector->thread()->findChildren<QWidget*>("headsUpThreadEntry")) {
                if (entry->isHidden()) continue;
                auto* detail = entry->findChild<QLabel*>("headsUpThreadDetail");
                if (detail == nullptr || detail->text() != typed) continue;
                auto* mark = entry->findChild<QLabel*>("headsUpThreadOwedMark");
                auto* age = entry->findChild<QLabel*>("headsUpThreadAge");
                shown.emplace_back(detail->text(), mark ? mark->text() : age ? QString("aged") : QString());
            }
            return shown;
        };
        using Shown = std::vector<std::pair<QString, QString>>;
        QCOMPARE(shownEntries(), (Shown{{typed, QString::fromUtf8(SharedTypedWrite::owedMark.data(),
                                                                  qsizetype(SharedTypedWrite::owedMark.size()))}}));
        QVERIFY(wire.laptop->lastError());

        wire.server.server->faults()->clear();
        wire.settleWindow();
        QCoreApplication::processEvents();
        QCOMPARE(shownEntries(), (Shown{{typed, QString("aged")}}));
    }

    // The same for a row typed in the task inspector: among the task's assumptions, marked,
    // opening nothing, until the server's copy takes its place.
    void anAssumptionRowTheServerPutsOffStaysAmongTheTasksRowsMarkedUntilTaken() {
        Launch wire;
        QVERIFY(wire.ready());
        QWidget window;
        const QString typed = "The ink arrives on Thursday";
        app::AssumptionsEditorSection* rows = typedRow(wire, window, typed);
        QVERIFY(rows != nullptr);
        wire.answerNextAppend(503, "server_busy", "This shared project is busy with other changes. Try again shortly.",
                              1000);
        QTest::mouseClick(rows->addButton(), Qt::LeftButton);
        wire.settleWindow();

        const auto shownRows = [&] {
            std::vector<std::pair<QString, bool>> shown;
            for (const app::ExistingAssumptionRow* row : rows->existingRows()) {
                if (!row->isVisibleTo(&window) || row->content().title != typed.toStdString()) continue;
                const auto* subtitle = row->findChild<QLabel*>("existingAssumptionSubtitle");
                shown.emplace_back(row->content().title.c_str(),
                                   subtitle && subtitle->text().contains(QString::fromUtf8(
                                                   SharedTypedWrite::owedMark.data(),
                                                   qsizetype(SharedTypedWrite::owedMark.size()))));
            }
            for (const app::DraftAssumptionRow* row : rows->draftRows()) {
                if (row->titleEditor()->text() == typed) shown.emplace_back("draft: " + typed, false);
            }
            return shown;
        };
        using Shown = std::vector<std::pair<QString, bool>>;
        QCOMPARE(shownRows(), (Shown{{typed, true}}));
        // Nothing to open yet.
        QSignalSpy opened(rows, &app::AssumptionsEditorSection::assumptionOpenRequested);
        rows->existingRows().front()->click();
        QCOMPARE(opened.count(), 0);

        wire.server.server->faults()->clear();
        wire.settleWindow();
        QCOMPARE(shownRows(), (Shown{{typed, false}}));
    }

    void anAssumptionRowTheServerRefusesComesBackAmongTheTasksRowsWithTheReason() {
        Launch wire;
        QVERIFY(wire.ready());
        QWidget window;
        const QString typed = "The ink arrives on Thursday";
        app::AssumptionsEditorSection* rows = typedRow(wire, window, typed);
        QVERIFY(rows != nullptr);

        const std::string reason = "This text is longer than the server keeps.";
        wire.answerNextAppend(422, "TEXT_TOO_LONG", reason);
        QTest::mouseClick(rows->addButton(), Qt::LeftButton);
        wire.settleWindow();

        QStringList shown;
        const app::DraftAssumptionRow* back = nullptr;
        for (const app::DraftAssumptionRow* row : rows->draftRows()) {
            shown << row->titleEditor()->text();
            if (row->titleEditor()->text() == typed) back = row;
        }
        QVERIFY2(back != nullptr, qPrintable(shown.join(" | ")));
        auto* refusal = back->findChild<QLabel*>("draftAssumptionRefusal");
        QVERIFY(refusal != nullptr);
        QVERIFY(refusal->isVisibleTo(&window));
        QVERIFY2(refusal->text().contains(QString::fromStdString(reason)), qPrintable(refusal->text()));
        QVERIFY(wire.laptop->sharedBoard().sharedEditSession().sharedEditHandBacks().empty());
        QVERIFY(!wire.laptop->sync().syncStatus().lastError);
    }
};

}  // namespace handed_back_typed_text_server_tests

using handed_back_typed_text_server_tests::HandedBackTypedTextServerTests;

QTEST_MAIN(HandedBackTypedTextServerTests)
#include "HandedBackTypedTextServerTests.moc"
