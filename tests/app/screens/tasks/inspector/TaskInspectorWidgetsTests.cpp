#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "app/platform/NetworkReachability.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/BossAvatar.hpp"
#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/screens/tasks/inspector/TaskInspectorEmptyView.hpp"
#include "app/screens/tasks/inspector/ProgressMark.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"
#include "app/platform/FileChooser.hpp"
#include "app/screens/tasks/inspector/InspectorAttachments.hpp"
#include "app/screens/tasks/inspector/NotifyingIndicator.hpp"
#include "app/screens/tasks/inspector/PeopleSuggestMenu.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/screens/tasks/inspector/PersonChip.hpp"
#include "app/screens/tasks/inspector/QtFileChooser.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/projections/inspector/TaskEditorDraftLogic.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/SharedSignalMetaTypes.hpp"
#include "support/ShownWidgetHost.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;
using namespace dovede::app;

// These stand at global scope because the macro specializes a Qt template there. They let a
// QVariant hold the project's own types, which is how the tests read signal arguments back from a
// QSignalSpy with value<T>().
Q_DECLARE_METATYPE(dovede::WorkLane)
Q_DECLARE_METATYPE(dovede::DraftAssumption)
Q_DECLARE_METATYPE(std::vector<dovede::DraftAssumption>)
Q_DECLARE_METATYPE(dovede::CollectiveTaskCardAction)
Q_DECLARE_METATYPE(dovede::UUID)

namespace task_inspector_widgets_tests {

// The inspector's parts are laid out at about the column's width.
struct Host : testing::ShownWidgetHost {
    // Tests that depend on another width pass their own, such as 420 for the form and 360 for the
    // long header title.
    explicit Host(QWidget* content, int width = 380) : ShownWidgetHost(content, width) {}
};


// A chooser that answers at once with the files the test set, or cancels when it set
// none; it remembers how it was asked.
class ScriptedFileChooser final : public FileChooser {
public:
    // With no value the callback is not called at all, which stands for a cancelled dialog. An
    // empty list would be different: the callback would still run, with nothing in it.
    std::optional<QStringList> answer;
    // Gets one entry per call, in call order, and cancelled calls count too.
    std::vector<bool> askedForSeveral;

    // The request is noted before the answer is given, and onSelect runs inside this call. A test
    // can therefore click the add button and check the outcome on the next line, without running
    // an event loop.
    void choose(QWidget*, bool allowsMultipleSelection, const QStringList&, std::function<void(const QStringList&)> onSelect) override {
        askedForSeveral.push_back(allowsMultipleSelection);
        if (answer) onSelect(*answer);
    }
};

// Neither lookup yields a type, so code that uses this resolver has to manage with the file's name
// alone, and the test does not depend on the type database of the machine it runs on.
struct NameOnlyContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// Builds a hand-back whose task id and message are fixed, so that tests vary just the id and the
// three texts. A missing text is nullopt, which is not the same value as an empty string; the
// banner test passes both.
SharedEditHandBack handBack(std::int64_t id, std::optional<std::string> title, std::optional<std::string> summary,
                            std::optional<std::string> blockerWhat) {
    return SharedEditHandBack{id, WorkItemID("work.a"), std::move(title), std::move(summary), std::move(blockerWhat),
                              "Someone else changed this task while you were typing, so your change was not saved."};
}

// Collects the texts in menu order, so comparing the list checks the order of the entries as well
// as their wording.
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    return texts;
}

// Sends real key events, so the line edit treats the text as typed; a call to setText would not
// count as an edit. Existing text is not cleared first, and the keys go in at the cursor.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    for (const QChar character : text) QTest::keyClicks(field, QString(character));
}


// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. A failed QVERIFY or QCOMPARE returns from the
// current slot, so the lines after a null or size check may rely on it.
class TaskInspectorWidgetsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the theme is in place before any widget is built.
    void initTestCase() { Symbols::installTheme(); }

    // A null QString() in a row means that the hand-back lacks that text. The expected copy joins
    // the texts that are present with a blank line: without a summary, "Plan" and "Legal sign-off"
    // are parted by one "\n\n", not two.
    void copyYourTextPutsExactlyTheHandBacksText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("blockerWhat");
        QTest::addColumn<QString>("copied");
        QTest::addRow("all three") << "Plan" << "Why we do it" << "Legal sign-off" << "Plan\n\nWhy we do it\n\nLegal sign-off";
        QTest::addRow("no summary") << "Plan" << QString() << "Legal sign-off" << "Plan\n\nLegal sign-off";
        QTest::addRow("summary alone, with its own lines") << QString() << "a\nb & <c>" << QString() << "a\nb & <c>";
    }
    void copyYourTextPutsExactlyTheHandBacksText() {
        QFETCH(QString, title);
        QFETCH(QString, summary);
        QFETCH(QString, blockerWhat);
        QFETCH(QString, copied);
        // Tests for null rather than for empty, so QString() becomes nullopt while an empty but
        // non-null string would stay an empty text.
        const auto optional = [](const QString& text) {
            return text.isNull() ? std::nullopt : std::optional<std::string>(text.toStdString());
        };
        const auto back = handBack(4, optional(title), optional(summary), optional(blockerWhat));
        auto* banner = new SharedEditHandBackBanner;
        Host host(banner);
        // The second argument is the task's title, which the headline puts before the message as
        // "Launch: ".
        banner->setNotices({SharedEditHandBackPresentation::notice(back, std::string("Launch"))});
        auto* notice = banner->findChild<SharedEditHandBackNoticeView*>();
        QVERIFY(notice);
        QCOMPARE(notice->findChild<QLabel*>("handBackHeadline")->text(),
                 QString("Launch: ") + QString::fromStdString(back.message));
        // The text comes from what a person typed. Read as rich text, the "<c>" in the third row
        // could be taken for a tag and disappear from view.
        QCOMPARE(notice->findChild<QLabel*>("handBackUserText")->textFormat(), Qt::PlainText);

        // Puts a known other text on the clipboard first. The clipboard outlives a row, so without
        // this a copy button that did nothing could pass on what an earlier row had left there.
        QGuiApplication::clipboard()->setText("something older");
        auto* copy = notice->findChild<QPushButton*>("handBackCopyButton");
        QVERIFY(copy->isVisible());
        QTest::mouseClick(copy, Qt::LeftButton);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), copied);
        // Plain text is the sole format expected, so pasting into a rich text editor brings no
        // styling along.
        QCOMPARE(data->formats(), QStringList{"text/plain"});
        // The hand-back stays until it is dismissed.
        QCOMPARE(banner->noticeViews().size(), std::size_t(1));
    }

    // Covers the banner's whole range: hidden before it has notices, two notices at once, one
    // after a dismissal, and hidden again once the list is empty.
    void handBackBannerShowsDismissesAndTakesNoSpaceWhenEmpty() {
        auto* banner = new SharedEditHandBackBanner;
        Host host(banner);
        QVERIFY(!banner->isVisible());

        // The summary is an empty string while the other two texts are missing. The checks below
        // expect both cases to count as nothing to copy.
        const auto bare = handBack(1, std::nullopt, "", std::nullopt);
        const auto texted = handBack(2, "Plan", std::nullopt, std::nullopt);
        banner->setNotices({SharedEditHandBackPresentation::notice(bare, std::nullopt),
                            SharedEditHandBackPresentation::notice(texted, std::string("Launch"))});
        QVERIFY(banner->isVisible());
        // This is a copy of the list, so the widget pointers from before the dismissal can still
        // be compared after the banner has been given new notices.
        auto views = banner->noticeViews();
        QCOMPARE(views.size(), std::size_t(2));
        // Nothing to copy: the message alone, no text block, only "Dismiss".
        QCOMPARE(views[0]->findChild<QLabel*>("handBackHeadline")->text(), QString::fromStdString(bare.message));
        QVERIFY(!views[0]->findChild<QLabel*>("handBackUserText")->isVisible());
        QVERIFY(!views[0]->findChild<QPushButton*>("handBackCopyButton")->isVisible());

        QSignalSpy dismissed(banner, &SharedEditHandBackBanner::dismissRequested);
        // The second notice is the one dismissed, so the signal has to carry the hand-back's id,
        // 2, and not the row's index, 1. The test then passes the shortened list itself, as the
        // owner of the notices would.
        QTest::mouseClick(views[1]->findChild<QPushButton*>("handBackDismissButton"), Qt::LeftButton);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(dismissed.at(0).at(0).toLongLong(), 2);

        // The list after the dismissal: the remaining notice is the same widget.
        banner->setNotices({SharedEditHandBackPresentation::notice(bare, std::nullopt)});
        QCOMPARE(banner->noticeViews(), std::vector<SharedEditHandBackNoticeView*>{views[0]});
        banner->setNotices({});
        QVERIFY(!banner->isVisible());
    }

    // The initials are the capitalised first letters of the first two words, so "Jean Luc Picard"
    // gives "JL" and not "JP". An empty name gives "?" rather than a blank circle.
    void avatarInitials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addRow("two words") << "ada lovelace" << "AL";
        QTest::addRow("one word") << "Plato" << "P";
        QTest::addRow("three words") << "Jean Luc Picard" << "JL";
        QTest::addRow("no name") << "" << "?";
    }
    void avatarInitials() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        BossAvatar avatar(name);
        QCOMPARE(avatar.initials(), initials);
        QCOMPARE(avatar.size(), QSize(28, 28));
    }

    // Two indicators share one reachability object and must change together, since the inspector
    // can show more than one at a time.
    void notifyingIndicatorFollowsEveryReport() {
        NetworkReachability reachability;
        auto* blockerWho = new NotifyingIndicator(reachability);
        auto* leader = new NotifyingIndicator(reachability);
        auto* both = new QWidget;
        auto* layout = new QVBoxLayout(both);
        layout->addWidget(blockerWho);
        layout->addWidget(leader);
        Host host(both);
        // Before any report the machine counts as online.
        QCOMPARE(blockerWho->text(), QString("Notifying…"));
        struct Step {
            NetworkPathStatus status;
            const char* text;
        };
        // The second unsatisfied report repeats the first and must leave the text alone. A path
        // that still requires a connection reads as waiting, just like one that is not available.
        for (const Step& step : {Step{NetworkPathStatus::unsatisfied, "Waiting for connection…"},
                                 Step{NetworkPathStatus::unsatisfied, "Waiting for connection…"},
                                 Step{NetworkPathStatus::satisfied, "Notifying…"},
                                 Step{NetworkPathStatus::requiresConnection, "Waiting for connection…"}}) {
            reachability.receive(step.status);
            QCOMPARE(blockerWho->text(), QString::fromUtf8(step.text));
            QCOMPARE(leader->text(), blockerWho->text());
        }
        // The last step already reported requiresConnection. Sending the same status again still
        // has to emit the signal once, so listeners hear of repeated reports and not just of
        // changes.
        QSignalSpy reports(&reachability, &NetworkReachability::reported);
        reachability.receive(NetworkPathStatus::requiresConnection);
        QCOMPARE(reports.size(), 1);
    }

    void laneMenuOffersTheGivenLanesAndReportsEveryChoice() {
        // The current lane, Done, is left out of the lanes on offer. The face must still name it,
        // while the menu lists the two given lanes and has no entry to tick.
        auto* menu = new WorkLaneMenu(WorkLane::done, {WorkLane::backlog, WorkLane::inProgress});
        Host host(menu);
        QCOMPARE(menu->face()->title(), QString("Done"));
        QCOMPARE(menuTexts(menu->menu()), (QStringList{"Backlog", "In Progress"}));
        for (QAction* action : menu->menu()->actions()) QVERIFY(!action->isChecked());

        QSignalSpy chosen(menu, &WorkLaneMenu::selectionChosen);
        // Entry 1 is "In Progress". The face takes the new title from the choice itself; the test
        // does not set the lane back on the menu.
        menu->menu()->actions().at(1)->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<WorkLane>(), WorkLane::inProgress);
        QCOMPARE(menu->face()->title(), QString("In Progress"));
        // The lane already chosen is written again.
        menu->menu()->actions().at(1)->trigger();
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).value<WorkLane>(), WorkLane::inProgress);
    }

    // Follows one field through typing, completion, the chip and its removal. The order matters,
    // because each part starts from the text and the menu that the part before it left behind.
    void personFieldCompletesShowsTheChipAndFilters() {
        NetworkReachability reachability;
        auto* field = new PersonAutocompleteField(nullptr, &reachability);
        field->setNames({"Alice Smith", "Bob Stone"});
        Host host(field);
        QSignalSpy written(field, &PersonAutocompleteField::textEdited);

        // One letter filters the menu but does not complete, even though "Alice Smith" is the one
        // name that matches "a". The second letter, "l", is what completes it.
        typeInto(field->field(), "a");
        QCOMPARE(field->text(), QString("a"));
        QVERIFY(field->suggestMenu()->isVisible());
        QCOMPARE(field->suggestMenu()->names(), QStringList{"Alice Smith"});

        QTest::keyClicks(field->field(), "l");
        QCOMPARE(field->text(), QString("Alice Smith"));
        QVERIFY(field->chip()->isVisible());
        // The chip takes the place of the line edit, so the name can no longer be edited letter by
        // letter; the chip has to be removed first.
        QVERIFY(!field->field()->isVisible());
        QCOMPARE(field->chip()->name(), QString("Alice Smith"));
        // U+2068 and U+2069 are Unicode's isolate marks. They keep a name written from right to
        // left from reordering the words around it.
        QCOMPARE(field->chip()->removeButton()->toolTip(), QString("Remove \u2068Alice Smith\u2069"));
        QCOMPARE(written.last().at(0).toString(), QString("Alice Smith"));

        // Removing the chip empties the text and offers everyone again.
        QTest::mouseClick(field->chip()->removeButton(), Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        QCOMPARE(written.last().at(0).toString(), QString());
        QVERIFY(field->field()->isVisible());
        QCOMPARE(field->suggestMenu()->names(), (QStringList{"Alice Smith", "Bob Stone"}));

        // A part of the name completes too; a menu choice writes the name.
        typeInto(field->field(), "st");
        // "s" fits both Smith and Stone, and "st" leaves just Stone. The match is at the start of
        // the second word, yet the whole name is written.
        QCOMPARE(field->text(), QString("Bob Stone"));
        QTest::mouseClick(field->chip()->removeButton(), Qt::LeftButton);
        // With the chip removed the text is empty and the menu offers both names again, so entry 0
        // is "Alice Smith".
        field->suggestMenu()->namesMenu()->actions().at(0)->trigger();
        QCOMPARE(field->text(), QString("Alice Smith"));
        QVERIFY(field->chip()->isVisible());
    }

    // Text set by the caller must not come back as an edit, or the owner would store its own value
    // again as if it had been typed. The one exception is a prefix that the field completes,
    // because the text then differs from what the caller gave.
    void personFieldTakesTheCallersTextWithoutEchoingIt() {
        NetworkReachability reachability;
        auto* field = new PersonAutocompleteField(nullptr, &reachability);
        field->setNames({"Alice Smith", "Zo\u00EB"});
        Host host(field);
        QSignalSpy written(field, &PersonAutocompleteField::textEdited);

        // The whole name, in other case: a chip with the member's spelling; the text stays.
        field->setText("  alice smith ");
        // Spaces at the ends and letter case are ignored when looking for the member, but the
        // stored text is not tidied. The chip shows the spelling from the list of names.
        QCOMPARE(field->text(), QString("  alice smith "));
        QVERIFY(field->chip()->isVisible());
        QCOMPARE(field->chip()->name(), QString("Alice Smith"));
        QCOMPARE(written.size(), 0);

        // Accents count for the chip, and a whole word completes nothing.
        field->setText("Zoe");
        QVERIFY(!field->chip()->isVisible());
        QCOMPARE(field->text(), QString("Zoe"));
        // The menu is more lenient than the chip: "Zoe" still finds "Zoë" as a suggestion, though
        // it is not taken for that member.
        QCOMPARE(field->suggestMenu()->names(), QStringList{"Zo\u00EB"});

        // A prefix the caller writes completes as typing does, and the result is reported.
        field->setText("Zo");
        QCOMPARE(field->text(), QString("Zo\u00EB"));
        // The spy has been listening since before the first setText, so a count of 1 also shows
        // that the two earlier calls reported nothing.
        QCOMPARE(written.size(), 1);

        // Without members: a plain field, no menu, never a chip.
        field->setNames({});
        field->setText("Alice Smith");
        QVERIFY(!field->suggestMenu()->isVisible());
        QVERIFY(!field->chip()->isVisible());

        field->setNotifying(true);
        // The accessor returns null while nothing is being notified, so callers have to check it
        // before use.
        QVERIFY(field->notifyingIndicator());
        field->setNotifying(false);
        QVERIFY(!field->notifyingIndicator());
    }

    // Walks through the kinds and the rows they need: a dependency shows both "What" and "Who", a
    // review shows "Who" alone, a decision shows "What" under another placeholder, and no kind
    // hides both rows.
    void blockerSectionShowsTheFieldsOfTheKind() {
        NetworkReachability reachability;
        auto* section = new BlockerEditorSection(nullptr, &reachability);
        Host host(section);
        QVERIFY(!section->whatRow()->isVisible());
        QVERIFY(!section->whoRow()->isVisible());

        section->setValues(BlockerKind::dependency, QString(), "Budget approval");
        QVERIFY(section->whatRow()->isVisible());
        QVERIFY(section->whoRow()->isVisible());
        QCOMPARE(section->whatEditor()->placeholder()->text(), QString("Dependency needed"));

        // The spies start after setValues, so they count just what the menu choices and the typing
        // below cause.
        QSignalSpy kinds(section, &BlockerEditorSection::kindChanged);
        QSignalSpy whats(section, &BlockerEditorSection::whatChanged);
        section->kindMenu()->menu()->findChild<QAction*>("blockerKind.review")->trigger();
        QCOMPARE(kinds.size(), 1);
        QCOMPARE(kinds.at(0).at(0).value<std::optional<BlockerKind>>(), std::optional(BlockerKind::review));
        QVERIFY(!section->whatRow()->isVisible());
        QVERIFY(section->whoRow()->isVisible());
        // Hiding "What" keeps its text; nothing was edited.
        QCOMPARE(section->whatEditor()->text(), QString("Budget approval"));
        QCOMPARE(whats.size(), 0);

        section->kindMenu()->menu()->findChild<QAction*>("blockerKind.decision")->trigger();
        QVERIFY(section->whatRow()->isVisible());
        QCOMPARE(section->whatEditor()->placeholder()->text(), QString("Decision needed"));
        // Moves the cursor behind the loaded text first, so that the "!" lands at the end and the
        // expected text is "Budget approval!".
        section->whatEditor()->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(section->whatEditor()->editor(), "!");
        QCOMPARE(whats.last().at(0).toString(), QString("Budget approval!"));

        section->kindMenu()->menu()->findChild<QAction*>("blockerKind.none")->trigger();
        QVERIFY(!section->whatRow()->isVisible());
        QVERIFY(!section->whoRow()->isVisible());
        // Choosing no blocker is reported as an empty optional, not as a kind of its own, so
        // listeners have to handle nullopt.
        QCOMPARE(kinds.last().at(0).value<std::optional<BlockerKind>>(), std::nullopt);
    }

    // Covers the saved assumptions, which can be opened, and the drafts, which can be edited,
    // removed, committed and refused. Drafts are told apart by id, so a row keeps its widget while
    // the list around it changes.
    void assumptionsSectionRowsAndDrafts() {
        NetworkReachability reachability;
        auto* section = new AssumptionsEditorSection(nullptr, &reachability);
        Host host(section);
        ExistingAssumptionRowContent linked{AssumptionID("as.1"), "Budget holds", "ada lovelace", "AL",
                                            "ada lovelace · Operating", std::nullopt};
        section->setExistingRows({linked});
        QCOMPARE(section->existingRows().size(), std::size_t(1));
        auto* row = section->existingRows().front();
        QCOMPARE(row->avatar()->initials(), QString("AL"));
        QSignalSpy opened(section, &AssumptionsEditorSection::assumptionOpenRequested);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<AssumptionID>(), AssumptionID("as.1"));
        section->setExistingRows({});
        QVERIFY(section->existingRows().empty());

        const auto only = DraftAssumption::make("Budget holds", "");
        section->setDrafts({only});
        QSignalSpy changed(section, &AssumptionsEditorSection::draftChanged);
        QSignalSpy replaced(section, &AssumptionsEditorSection::draftsReplaced);
        // Removing the last draft leaves one blank draft in its place, so there is still a row to
        // type into. It has a new id, which keeps anything still tied to the removed draft from
        // being applied to the blank one.
        QTest::mouseClick(section->draftRows().front()->removeButton(), Qt::LeftButton);
        QCOMPARE(replaced.size(), 1);
        const auto afterOnly = replaced.at(0).at(0).value<std::vector<DraftAssumption>>();
        QCOMPARE(afterOnly.size(), std::size_t(1));
        QVERIFY(afterOnly[0].id != only.id);
        QVERIFY(afterOnly[0].title.empty() && afterOnly[0].bossName.empty());
        // A removal is reported as a new list alone. An extra draftChanged would make the owner
        // handle the same click twice.
        QCOMPARE(changed.size(), 0);

        const auto a = DraftAssumption::make("a", ""), b = DraftAssumption::make("b", ""),
                   c = DraftAssumption::make("c", "");
        section->setDrafts({a, b, c});
        // Remembers the widget of draft a, to show that removing b does not rebuild its neighbour;
        // a rebuilt row would lose its cursor and focus.
        auto* kept = section->draftRows()[0];
        QTest::mouseClick(section->draftRows()[1]->removeButton(), Qt::LeftButton);
        // From a, b and c the click on the middle row leaves a and c, in their old order. The
        // section drops the row itself, before the caller sets any drafts again.
        QCOMPARE(replaced.last().at(0).value<std::vector<DraftAssumption>>(), (std::vector<DraftAssumption>{a, c}));
        QCOMPARE(section->draftRows().size(), std::size_t(2));
        QCOMPARE(section->draftRows()[0], kept);

        // Each edit reports the whole draft; the notifying line follows the given id.
        kept->titleEditor()->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(kept->titleEditor()->editor(), "!");
        QCOMPARE(changed.last().at(0).value<DraftAssumption>(), (DraftAssumption{a.id, "a!", ""}));
        // After the removal c is the second row. Giving its id rather than an index keeps the
        // notifying line on the right draft when rows move.
        section->setNotifyingDraftID(c.id);
        QVERIFY(!kept->leaderField()->notifyingIndicator());
        QVERIFY(section->draftRows()[1]->leaderField()->notifyingIndicator());

        QSignalSpy commits(section, &AssumptionsEditorSection::commitDraftsRequested);
        QTest::mouseClick(section->addButton(), Qt::LeftButton);
        QCOMPARE(commits.size(), 1);

        // A refused row says why under its fields, as plain text, until the draft drops it.
        DraftAssumption refused = c;
        refused.refusal = "<b>Ann</b> looks the same as a member's name.";
        section->setDrafts({a, refused});
        // The label is looked up once and used again after the next setDrafts. That works because
        // the row with c's id stays the same widget across the update.
        auto* reason = section->draftRows()[1]->findChild<QLabel*>("draftAssumptionRefusal");
        QVERIFY(reason);
        QVERIFY(!reason->isHidden());
        QCOMPARE(reason->text(), QString::fromStdString(*refused.refusal));
        // The refusal quotes a name that a person typed, so "<b>Ann</b>" has to appear letter for
        // letter and not as bold text.
        QCOMPARE(reason->textFormat(), Qt::PlainText);
        QVERIFY(section->draftRows()[0]->findChild<QLabel*>("draftAssumptionRefusal")->isHidden());
        section->setDrafts({a, c});
        QVERIFY(reason->isHidden());
    }

    // The control shows nothing until it has content, and hides again when the content is taken
    // away.
    void responsibilityControlShowsTheHoldingAndItsAction() {
        auto* control = new CollectiveResponsibilityControl;
        Host host(control);
        QVERIFY(!control->isVisible());
        // The last field decides whether the button can be pressed: the action "Take task" is
        // offered here but stays disabled. Content without an action, further down, hides the
        // button altogether.
        control->setContent(
            CollectiveResponsibilityControlContent{"Available", true, CollectiveTaskCardAction::take, "Take task", false});
        QVERIFY(control->isVisible());
        QCOMPARE(control->chip()->text(), QString("Available"));
        QCOMPARE(control->actionButton()->text(), QString("Take task"));
        QVERIFY(!control->actionButton()->isEnabled());

        control->setContent(
            CollectiveResponsibilityControlContent{"Yours", false, CollectiveTaskCardAction::release, "Release", true});
        QSignalSpy pressed(control, &CollectiveResponsibilityControl::actionRequested);
        QTest::mouseClick(control->actionButton(), Qt::LeftButton);
        QCOMPARE(pressed.size(), 1);
        // The signal carries the action of the content now shown, release, and not the take action
        // from the content before it.
        QCOMPARE(pressed.at(0).at(0).value<CollectiveTaskCardAction>(), CollectiveTaskCardAction::release);

        control->setContent(CollectiveResponsibilityControlContent{"Unclaimed", true, std::nullopt, "", false});
        QVERIFY(!control->actionButton()->isVisible());
        control->setContent(std::nullopt);
        QVERIFY(!control->isVisible());
    }

    // The same form serves as composer and as editor. The test first runs it as a composer, with
    // lanes, buttons and an error, then switches it over and checks that those parts go away.
    void formShowsTheComposerOrTheEditor() {
        NetworkReachability reachability;
        auto* form = new TaskForm(88, nullptr, &reachability);
        Host host(form, 420);
        auto* progress = form->findChild<ProgressMark*>();

        form->setCreating(true);
        form->setCreateLane(WorkLane::backlog, {WorkLane::backlog, WorkLane::inProgress});
        QVERIFY(form->laneMenu()->isVisible());
        QVERIFY(form->cancelButton()->isVisible());
        // The create button starts disabled and waits for the owner to allow it; the form does not
        // decide by itself that a title is good enough.
        QVERIFY(!form->createButton()->isEnabled());
        form->setCreateEnabled(true);
        QVERIFY(form->createButton()->isEnabled());
        // While a creation runs the button waits and the footer shows the mark.
        form->setSubmitting(true);
        // Submitting outranks the earlier setCreateEnabled(true), so a second click cannot start a
        // second creation. Once submitting ends the button works again, which the click on it
        // further down relies on.
        QVERIFY(!form->createButton()->isEnabled());
        QVERIFY(progress->isVisible());
        form->setSubmitting(false);
        QVERIFY(!progress->isVisible());
        form->setCreateError(QString("Task could not be created."));
        QVERIFY(form->createError()->isVisible());
        QCOMPARE(form->createError()->text(), QString("Task could not be created."));
        QCOMPARE(form->createError()->textFormat(), Qt::PlainText);

        QSignalSpy titles(form, &TaskForm::titleEdited);
        QSignalSpy submits(form, &TaskForm::titleSubmitted);
        QSignalSpy creates(form, &TaskForm::createRequested);
        form->setTitle("Loaded, not typed");
        QCOMPARE(titles.size(), 0);
        // Moves the cursor to the end without selecting. With true the passage up to the end would
        // be selected, and the "!" could replace it.
        form->titleField()->end(false);
        QTest::keyClicks(form->titleField(), "!");
        QCOMPARE(titles.last().at(0).toString(), QString("Loaded, not typed!"));
        // Return in the title and a click on the button send two separate signals, so an owner
        // that wants both to create the task has to connect both.
        QTest::keyClick(form->titleField(), Qt::Key_Return);
        QCOMPARE(submits.size(), 1);
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QCOMPARE(creates.size(), 1);

        // The editor of a saved task: no lane, no composer buttons, no creation error.
        form->setCreating(false);
        QVERIFY(!form->laneMenu()->isVisible());
        QVERIFY(!form->cancelButton()->isVisible());
        QVERIFY(!form->createButton()->isVisible());
        // The error was set while composing and has not been cleared; leaving the composer is
        // enough to hide it.
        QVERIFY(!form->createError()->isVisible());
        form->setShowsAttachments(false);
        QVERIFY(!form->attachments()->isVisible());
    }

    // The column and the sheet each hold their own content with its own form. They are built from
    // the same parts and differ here in size, with a much taller summary editor in the sheet.
    void columnAndSheetShowTheSameBody() {
        NetworkReachability reachability;
        auto* column = new TaskInspectorColumn(nullptr, &reachability);
        Host host(column, 420);
        column->setHeader("Create task", "Nothing on the board yet.", "Expand task editor");
        QCOMPARE(column->headerTitle()->text(), QString("Create task"));
        QCOMPARE(column->expandButton()->toolTip(), QString("Expand task editor"));
        QSignalSpy expands(column, &TaskInspectorColumn::expandRequested);
        QTest::mouseClick(column->expandButton(), Qt::LeftButton);
        QCOMPARE(expands.size(), 1);

        auto* content = column->content();
        // The empty view and the form exclude each other: showing one hides the other. The button
        // on the empty view just sends a request, and the test then calls showForm itself.
        content->showEmptyState("Add the first task", "It starts in Backlog, and you can move it as the work moves.",
                                "square.and.pencil", "New task");
        QVERIFY(content->emptyView()->isVisible());
        QVERIFY(!content->form()->isVisible());
        QCOMPARE(content->emptyView()->emptyState()->title()->text(), QString("Add the first task"));
        QSignalSpy newTasks(content->emptyView(), &TaskInspectorEmptyView::newTaskRequested);
        QTest::mouseClick(content->emptyView()->actionButton(), Qt::LeftButton);
        QCOMPARE(newTasks.size(), 1);
        content->showForm(true);
        QVERIFY(content->form()->isVisible());
        QVERIFY(!content->emptyView()->isVisible());
        QVERIFY(content->form()->isCreating());

        // Lives on the stack and is declared after the host, so it is destroyed before the window
        // it was given.
        ExpandedTaskEditorSheet sheet(&host.window, &reachability);
        QCOMPARE(sheet.size(), QSize(760, 720));
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        QCOMPARE(sheet.content()->form()->summaryEditor()->height(), 220);
        QCOMPARE(content->form()->summaryEditor()->height(), 88);
        sheet.setTitle("Selected task");
        // open() returns at once, unlike exec(), which would block here until the dialog closed.
        // It blocks input to the window it belongs to and not to the whole application.
        sheet.open();
        QVERIFY(sheet.isVisible());
        QSignalSpy rejected(&sheet, &QDialog::rejected);
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!sheet.isVisible());
    }

    // The header's title never runs under the expand button or past the column: a long
    // one wraps to a second line and ends there in an ellipsis.
    void aLongHeaderTitleWrapsAndEndsInAnEllipsis() {
        NetworkReachability reachability;
        auto* column = new TaskInspectorColumn(nullptr, &reachability);
        Host host(column, 360);
        // The narrow width is what forces the title to wrap; the text is repeated three times so
        // that two lines cannot hold it.
        host.window.resize(360, 700);
        column->setHeader(QString("Follow the partner integration readiness review ").repeated(3),
                          "Keep the task, linked people, and operating assumptions visible.", "Expand selected task");
        // Handling one layout event can post another, for instance when a new width changes the
        // height of wrapped text. A few rounds let the layout settle before positions are
        // measured.
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
        auto* title = column->headerTitle();
        QVERIFY(title->geometry().right() < column->expandButton()->geometry().left());
        QCOMPARE(title->visibleLines().size(), 2);
        QVERIFY(title->isElided());
        QVERIFY(title->visibleLines().last().endsWith(QChar(0x2026)));
        // The layout must give the title the full height it asks for at this width, or the second
        // line would be cut off.
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        for (const QString& line : title->visibleLines()) {
            QVERIFY(title->fontMetrics().horizontalAdvance(line) <= title->width());
        }

        // A short title goes back to a single line without an ellipsis. The lines are read
        // straight after setHeader, with no events processed in between.
        column->setHeader("Selected task", "Keep the task visible.", "Expand selected task");
        QCOMPARE(title->visibleLines(), QStringList{"Selected task"});
    }

    // Follows a file from the chooser to the saved task: picked files are held as drafts by path,
    // the task is created, and just then are the files imported under its id.
    void aTaskCreatedWithAPickedFileHoldsItInTheSnapshotAndTheBlobStore() {
        // Declared first, so the folder is removed last, after the store and the widgets that work
        // with files in it are gone.
        QTemporaryDir scratch;
        const std::filesystem::path root = scratch.path().toStdString();
        const auto picked = root / "picked" / "Brief.txt";
        std::filesystem::create_directories(picked.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is written to disk
        // before anything reads the file.
        std::ofstream(picked) << "the brief";

        // The queue, the scheduler and the executor are declared before the store so that they
        // outlive it. The test does not run the queue or advance the scheduler, so the import has
        // to be finished by the time importFiles returns.
        ManualMainQueue queue;
        VirtualScheduler scheduler;
        InlineBackgroundExecutor executor;
        WorkspaceStore::Configuration configuration;
        // The test keeps a share of the blob store it hands over, and can later ask the same
        // object whether the file arrived.
        auto blobs = std::make_shared<LocalAttachmentBlobStore>(root / "attachments",
                                                                LocalAttachmentBlobStore::defaultMaximumByteSize);
        configuration.attachmentBlobStore = blobs;
        configuration.clock = [&scheduler] { return scheduler.now(); };
        WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));

        ScriptedFileChooser chooser;
        NameOnlyContentTypes types;
        auto* section = new AttachmentsSection;
        Host host(section);
        InspectorAttachments attachments(store.attachments(), chooser, types, section);
        // The composer's picked files, as the inspector keeps them.
        std::vector<DraftTaskAttachment> drafts;
        const auto addDrafts = [&](const std::vector<std::string>& paths) {
            // The drafts already listed are passed in, so a path that is among them yields no new
            // draft. That is why picking Brief.txt twice leaves one row.
            for (auto& draft : TaskEditorDraftLogic::newDraftAttachments(paths, drafts)) drafts.push_back(draft);
            section->setDraftAttachments(drafts);
        };
        connect(section, &AttachmentsSection::addRequested, &attachments,
                [&] { attachments.presentDraftAttachmentImporter(addDrafts); });

        // A cancelled choice changes nothing.
        QTest::mouseClick(section->addButton(), Qt::LeftButton);
        QVERIFY(drafts.empty());
        // The same file picked twice is listed once; nothing is copied while it is picked.
        chooser.answer = QStringList{QString::fromStdString(picked.string())};
        QTest::mouseClick(section->addButton(), Qt::LeftButton);
        QTest::mouseClick(section->addButton(), Qt::LeftButton);
        // Three clicks were made so far, the cancelled one included, and each asked for a choice
        // of several files.
        QCOMPARE(chooser.askedForSeveral, (std::vector<bool>{true, true, true}));
        QCOMPARE(section->rowTitles(), QStringList{"Brief.txt"});
        // The folder may not exist yet or may be empty; either way, picking has not stored a file.
        QVERIFY(!std::filesystem::exists(root / "attachments") || std::filesystem::is_empty(root / "attachments"));

        // Its remove button drops a picked file; picking it again lists it again.
        QSignalSpy removals(section, &AttachmentsSection::draftRemoveRequested);
        QTest::mouseClick(section->findChild<QToolButton*>("draftAttachmentRemove"), Qt::LeftButton);
        QCOMPARE(removals.size(), 1);
        QCOMPARE(removals.at(0).at(0).value<UUID>(), drafts.front().id);
        // The section just reports the removal, so the owner has to drop the draft from its own
        // list. If it stayed in drafts, picking the file again would be treated as a duplicate and
        // add nothing.
        drafts.clear();
        section->setDraftAttachments(drafts);
        QCOMPARE(section->rowTitles(), QStringList{});
        QTest::mouseClick(section->addButton(), Qt::LeftButton);
        QCOMPARE(section->rowTitles(), QStringList{"Brief.txt"});

        // The task has to exist before the import, because the attachments are filed under its id.
        const auto created = store.editing().createWorkItem("Write the brief", "", WorkStatus::backlog, "");
        QVERIFY(created);
        std::vector<std::string> paths;
        for (const auto& draft : drafts) paths.push_back(draft.url);
        attachments.importFiles(paths, *created);

        // Checked before the snapshot, so that a failed import shows its error rather than just a
        // missing entry.
        QCOMPARE(store.lastError(), std::nullopt);
        const auto& byTask = store.snapshot().attachmentsByWorkItem;
        QVERIFY(byTask.contains(*created));
        QCOMPARE(byTask.at(*created).size(), std::size_t(1));
        const TaskAttachment& attachment = byTask.at(*created).front();
        QCOMPARE(attachment.filename, std::string("Brief.txt"));
        QVERIFY(blobs->fileExists(attachment.blobID, attachment.filename));
        const auto stored = blobs->url(attachment.blobID, attachment.filename);
        QVERIFY(stored);
        std::ifstream in(*stored);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compares the content as well as the name, to show that the stored file is a full copy of
        // the picked one.
        QCOMPARE(content, std::string("the brief"));

        // The saved task's section lists it.
        section->setAttachments(byTask.at(*created));
        QCOMPARE(section->rowTitles(), QStringList{"Brief.txt"});
    }

    // The attachment dialog opens in the person's home folder, wherever the program was
    // started from.
    void theFileDialogOpensInTheHomeFolder() {
        // Two different folders, so that opening in the working folder by mistake cannot look like
        // opening in the home folder.
        QTemporaryDir home;
        QTemporaryDir workingFolder;
        const QByteArray previousHome = qgetenv("HOME");
        const QString previousFolder = QDir::currentPath();
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(QDir::setCurrent(workingFolder.path()));
        QWidget parent;
        // The chooser is a temporary that is gone after this statement, and the call returns while
        // the dialog is still open. The dialog is therefore looked up as a child of the parent
        // widget.
        QtFileChooser().choose(&parent, true, {}, [](const QStringList&) {});
        auto* dialog = parent.findChild<QFileDialog*>("attachmentFileChooser");
        // The folder and HOME are put back before the checks, since a failed check returns at once
        // and would leave later code with the temporary values.
        QDir::setCurrent(previousFolder);
        qputenv("HOME", previousHome);
        QVERIFY(dialog != nullptr);
        // Canonical paths resolve symbolic links, which temporary folders go through on some
        // systems, so two spellings of the same folder compare equal.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());
        dialog->reject();
    }
};

}  // namespace task_inspector_widgets_tests

using task_inspector_widgets_tests::TaskInspectorWidgetsTests;

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TaskInspectorWidgetsTests)
#include "TaskInspectorWidgetsTests.moc"
