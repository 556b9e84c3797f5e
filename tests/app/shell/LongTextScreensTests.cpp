// A text of 250,000 bytes on one line (a blocker's reason, a meeting's title, an
// assumption's title, a task's title, a project's name, a text file's line, a hand-back's
// text) on the screens
// that show it: each
// row or heading draws the start of the text, bounded and ending in an ellipsis, and the
// whole text is one step away, exactly as written.
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/SignalGlyphView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/TaskRelationshipsPanel.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/kit/text/WholeTextReveal.hpp"
#include "app/kit/text/WholeTextView.hpp"
#include "app/screens/headsup/HeadsUpAssumptionInspector.hpp"
#include "app/screens/headsup/HeadsUpBlockerInspector.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/projects/PaneTitle.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/shell/sidebar/EditableProjectTitle.hpp"
#include "core/models/inspector/TaskRelationshipsPresentation.hpp"
#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/text/ShownText.hpp"
#include "support/MomentumHistoryBuilder.hpp"
#include "support/StoreTestSupport.hpp"

using namespace dovede;

namespace long_text_screens_tests {

using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

// Counted in bytes of UTF-8. The same line as a QString is shorter, because its letters of two and
// three bytes each take one UTF-16 unit: 239,131 units for 250,000 bytes.
constexpr std::size_t longBytes = 250'000;

// One line of words with letters of two and three bytes, `longBytes` long.
std::string longLine() {
    // The phrase is 69 bytes, or 66 UTF-16 units. It fits 3,623 times, which makes 249,987 bytes.
    const std::string words = "Waiting on the vendor\xE2\x80\x99s signed contract and the caf\xC3\xA9 lease review ";
    std::string line;
    while (line.size() + words.size() <= longBytes) line += words;
    // Fills the last 13 bytes with plain letters. Cutting another copy of the phrase to fit could
    // split a letter of several bytes and leave invalid UTF-8, and then the comparisons with the
    // whole text would mean nothing.
    line.append(longBytes - line.size(), 'x');
    return line;
}

// The single character U+2026. Three full stops would not satisfy the checks that use it.
const QString ellipsis(QChar(0x2026));

// A label's text is the start of `whole`, bounded, ending in an ellipsis.
void verifyStartShown(const QString& shown, const std::string& whole, const char* where) {
    // The bound is twice the row length, which leaves room for a prefix or the ellipsis around the
    // cut text. A failed check returns from this helper and not from its caller, so the test is
    // marked as failed but its body runs on.
    QVERIFY2(shown.size() <= qsizetype(2 * ShownText::rowLength), qPrintable(QString("%1 draws %2 characters")
                                                                              .arg(where)
                                                                              .arg(shown.size())));
    QVERIFY2(shown.endsWith(ellipsis), where);
    // The first 40 characters, up to the space after "contract". They are looked for anywhere in
    // the label, since some labels put words such as "Blocked: " in front. `whole` must have at
    // least 40 characters, as QString::first requires.
    const QString start = QString::fromStdString(whole).first(40);
    QVERIFY2(shown.contains(start), where);
}

// Each slot builds its own stores and widgets, so the tests share no state and can run alone or in
// any order.
class LongTextScreensTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLongBlockerReasonShowsItsStartOnItsCardAndTheWholeInItsInspector() {
        const std::string reason = longLine();
        WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        // Takes the first blocker of the sample, so the sample snapshot must hold at least one.
        // Its key also serves as the id that the card and the inspector are given.
        const WorkItemID blockedID = snapshot.blockers.begin()->first;
        snapshot.blockers.at(blockedID).reason = reason;
        testing::StoreHarness harness;
        auto store = harness.make(snapshot);

        using Run = HeadsUpSentence::Run;
        // The long reason goes in twice, once as a run of the sentence and once as the detail, so
        // both labels of the card have to cut it.
        const HeadsUpItem item(HeadsUpItem::Ref::blocker(blockedID), HeadsUpItemKind::blocker,
                               HeadsUpSentence({Run::run("Review needed for "), Run::run(reason, true)}),
                               std::string("Why"), reason, {"2 days"}, std::nullopt, 0);
        app::HeadsUpCard card(item);
        card.resize(700, 400);
        card.show();
        verifyStartShown(card.detailLabel()->text(), reason, "the card's detail");
        // The sentence has fixed words in front of the reason, and the spoken name joins several
        // parts, so both get a wider bound than a single label.
        QVERIFY(card.sentenceLabel()->text().size() < 4 * qsizetype(ShownText::rowLength));
        QVERIFY(card.accessibleName().size() < 4 * qsizetype(ShownText::rowLength));
        // "2 days" comes after the reason in the spoken name. Cutting the joined name at its end
        // would lose it, so the reason has to be cut before the parts are joined.
        QVERIFY(card.accessibleName().endsWith(QStringLiteral("2 days")));

        app::HeadsUpBlockerInspector pane(app::ScreenStores::headsUp(*store), blockedID,
                                          snapshot.blockers.at(blockedID));
        pane.resize(420, 900);
        pane.show();
        auto* heading = pane.findChild<QLabel*>("inspectorHeadingTitle");
        QVERIFY(heading != nullptr);
        verifyStartShown(heading->text(), reason, "the inspector's heading");
        // The whole is laid out only when asked for.
        QVERIFY(pane.findChild<app::WholeTextView*>() == nullptr);
        // Widgets are found by object name, here and in the other tests, so renaming one in the
        // app makes these lookups return null.
        auto* show = pane.findChild<QPushButton*>("headsUpBlockerWholeTextButton");
        QVERIFY(show != nullptr);
        QCOMPARE(show->text(), QStringLiteral("Show whole request"));
        show->click();
        auto* whole = pane.findChild<app::WholeTextView*>("headsUpBlockerWholeText");
        QVERIFY(whole != nullptr);
        QVERIFY(!whole->isHidden());
        QCOMPARE(show->text(), QStringLiteral("Hide whole request"));
        QVERIFY(whole->isReadOnly());
        // Compares the full text, so a lost, added or changed character anywhere in the 250,000
        // bytes fails the test.
        QCOMPARE(whole->text(), QString::fromStdString(reason));
        QVERIFY(whole->pieceCount() > 0);
        show->click();
        QVERIFY(whole->isHidden());
        // Hiding keeps the view that the first press made: there is still exactly one, neither
        // destroyed nor doubled.
        QCOMPARE(pane.findChildren<app::WholeTextView*>().size(), 1);

        // A short reason is the heading itself, with nothing beside it.
        Blocker shortBlocker = snapshot.blockers.at(blockedID);
        // Changes a copy, while the store still holds the long reason. The short heading therefore
        // has to come from the blocker that the pane is handed.
        shortBlocker.reason = "Waiting on the vendor";
        app::HeadsUpBlockerInspector shortPane(app::ScreenStores::headsUp(*store), blockedID, shortBlocker);
        QCOMPARE(shortPane.findChild<QLabel*>("inspectorHeadingTitle")->text(), QStringLiteral("Waiting on the vendor"));
        QVERIFY(shortPane.findChild<app::WholeTextView*>() == nullptr);
    }

    // A title held to two lines says it goes on: its second line ends in "…", in the task
    // inspector's assumption rows, the relationships panel's and a Projects pane's heading.
    void aTitleCutAtTwoLinesEndsInAnEllipsis() {
        // Long enough to need more than two lines at the 260 pixels set below. A shorter title
        // would fit, and the checks for a cut would fail.
        const QString words = QStringLiteral("Confirm the venue holds two hundred people before the printer sends the "
                                             "final run of cards and the badges for every guest");
        ExistingAssumptionRowContent content;
        content.assumptionID = AssumptionID("assumption.cut");
        content.title = words.toStdString();
        content.subtitle = "Open";
        TaskRelationshipsPresentation presentation;
        presentation.assumptions = {{AssumptionID("assumption.cut"), words.toStdString(), "Open"}};
        // Pairs a label's object name with a function that makes its widget. The functions capture
        // `content`, `presentation` and `words` by reference and are called in the loop below,
        // while all three are still alive.
        const std::vector<std::pair<const char*, std::function<QWidget*()>>> cases{
            {"existingAssumptionTitle", [&] { return new app::ExistingAssumptionRow(content); }},
            {"assumptionTitle",
             [&] {
                 auto* panel = new app::TaskRelationshipsPanel();
                 panel->setPresentation(presentation);
                 return panel;
             }},
            {"paneTitle", [&] {
                 auto* title = new app::PaneTitle(words.toStdString(), "Owner", nullptr);
                 // Gives the label a name here, so that the loop can look it up in the same way as
                 // the other two.
                 title->titleLabel()->setObjectName("paneTitle");
                 return title;
             }}};
        for (const auto& [name, make] : cases) {
            // The widgets have no parent, so the unique_ptr owns each one and deletes it at the
            // end of its pass, also when a check returns early.
            std::unique_ptr<QWidget> host(make());
            host->resize(260, 400);
            host->show();
            // Lets the resize and the layout take effect first. Lines counted before that could
            // belong to another width.
            QCoreApplication::processEvents();
            // The result is null both when no label has that name and when the label is of another
            // class, so the one check below covers both cases.
            auto* label = dynamic_cast<app::WrappingLabel*>(host->findChild<QLabel*>(name));
            QVERIFY2(label != nullptr, name);
            const QStringList lines = label->visibleLines();
            QVERIFY2(label->isElided(), name);
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.back().endsWith(QChar(0x2026)), qPrintable(lines.back()));
            // The label must also be tall enough for both lines, otherwise the second line and its
            // ellipsis would be reported but clipped on screen.
            QVERIFY2(label->height() >= 2 * label->fontMetrics().lineSpacing(), name);
        }
    }

    void aLongAssumptionTitleShowsItsStartInTheTaskInspectorAndTheWholeWhereItOpens() {
        const std::string title = longLine();
        WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        Assumption assumption;
        assumption.id = AssumptionID("assumption.long");
        assumption.title = title;
        // Links the assumption to the first task of the sample, so the snapshot must hold at least
        // one task.
        assumption.linkedWorkItemIDs = {snapshot.workItems.begin()->first};
        snapshot.assumptions.emplace(assumption.id, assumption);
        testing::StoreHarness harness;
        auto store = harness.make(snapshot);

        ExistingAssumptionRowContent content;
        content.assumptionID = assumption.id;
        content.title = title;
        // The subtitle gets the long text too, which shows that the row bounds its two labels
        // separately.
        content.subtitle = title;
        app::ExistingAssumptionRow row(content);
        row.resize(340, 80);
        row.show();
        auto* shown = row.findChild<QLabel*>("existingAssumptionTitle");
        QVERIFY(shown != nullptr);
        verifyStartShown(shown->text(), title, "the assumption's row");
        verifyStartShown(row.findChild<QLabel*>("existingAssumptionSubtitle")->text(), title, "the row's subtitle");
        // Title and subtitle are both long, yet what is read aloud must stay within the bound of a
        // single row.
        QVERIFY(row.accessibleName().size() <= qsizetype(2 * ShownText::rowLength));

        // The row opens the assumption, whose inspector holds the whole title.
        app::HeadsUpAssumptionInspector pane(app::ScreenStores::headsUp(*store), assumption);
        // As with the blocker, opening the inspector must not lay out the whole text; the view
        // comes into being when the button is pressed.
        QVERIFY(pane.findChild<app::WholeTextView*>() == nullptr);
        auto* show = pane.findChild<QPushButton*>("headsUpAssumptionWholeTextButton");
        QVERIFY(show != nullptr);
        QCOMPARE(show->text(), QStringLiteral("Show whole assumption"));
        show->click();
        auto* whole = pane.findChild<app::WholeTextView*>("headsUpAssumptionWholeText");
        QVERIFY(whole != nullptr);
        QCOMPARE(whole->text(), QString::fromStdString(title));
    }

    // A teammate's task selected: each label lays out the start of its text, nothing is
    // laid out whole until "Show whole …" under it is pressed, which shows exactly what was
    // written.
    void aTeammatesTaskShowsTheStartOfItsLongTextsAndTheWholeOnePressAway() {
        const std::string text = longLine();
        WorkItem item;
        item.id = WorkItemID("work.long");
        // One long text serves as title, summary and blocker reason, so the three labels and their
        // three reveals can be checked in one loop.
        item.title = text;
        item.summary = text;
        Blocker blocker;
        blocker.kind = BlockerKind::dependency;
        blocker.reason = text;
        app::ReadOnlyTaskInspectorView view;
        view.resize(340, 900);
        view.show();
        view.setContent(ReadOnlyTaskInspectorPresentation::notYours(item, std::string("Ann"), false, blocker));
        // Widgets added to a shown window show on the event loop's next turn.
        QCoreApplication::processEvents();
        QVERIFY2(view.findChildren<app::WholeTextView*>().isEmpty(), "a whole text is laid out before it is asked for");

        // Ties a label to the reveal under it: the reveal's object name and the exact words on its
        // button. `name` is what a failed check prints.
        struct Field {
            const char* name;
            QLabel* label;
            const char* reveal;
            const char* show;
        };
        const Field fields[] = {
            {"the title", view.titleLabel(), "readOnlyWholeTitleReveal", "Show whole title"},
            {"the summary", view.summaryLabel(), "readOnlyWholeSummaryReveal", "Show whole summary"},
            {"the blocker", view.blockedLabel(), "readOnlyWholeBlockedReveal", "Show whole reason"},
        };
        for (const auto& field : fields) {
            // A loose fixed bound for all three labels. The title and the blocker are also held to
            // the tighter row bound after the loop; the summary is held to this one alone.
            QVERIFY2(field.label->text().size() < 4'000, field.name);
            QVERIFY2(field.label->text().endsWith(ellipsis), field.name);
            auto* reveal = view.findChild<app::WholeTextReveal*>(field.reveal);
            QVERIFY2(reveal != nullptr && reveal->isVisible(), field.name);
            QVERIFY2(reveal->button()->text() == field.show, field.name);
            reveal->button()->click();
            QVERIFY2(reveal->view() != nullptr && reveal->view()->isVisible(), field.name);
            // For the blocker, the revealed text is the bare reason, without the "Blocked: " that
            // its label puts in front.
            QVERIFY2(reveal->view()->text() == QString::fromStdString(text), field.name);
        }
        verifyStartShown(view.titleLabel()->text(), text, "the read-only title");
        verifyStartShown(view.blockedLabel()->text(), text, "the read-only blocker");
        // The prefix stays in front of the cut text, so the label still says what the reason is
        // about.
        QVERIFY(view.blockedLabel()->text().startsWith(QStringLiteral("Blocked: Waiting on the vendor")));

        // Short texts are the labels themselves, with nothing under them.
        item.title = "Order the banner";
        item.summary = "Two metres wide";
        blocker.reason = "Waiting on the printer";
        // Reuses the view that now has three opened reveals, so this also covers going from long
        // texts to short ones.
        view.setContent(ReadOnlyTaskInspectorPresentation::notYours(item, std::string("Ann"), false, blocker));
        QCOMPARE(view.titleLabel()->text(), QStringLiteral("Order the banner"));
        QCOMPARE(view.summaryLabel()->text(), QStringLiteral("Two metres wide"));
        QCOMPARE(view.blockedLabel()->text(), QStringLiteral("Blocked: Waiting on the printer"));
        // No event loop turn comes between setContent and this check. The old reveals must have
        // left the view's children by then; leaving them in place until a deferred delete would
        // fail here.
        QVERIFY(view.findChildren<app::WholeTextReveal*>().isEmpty());
    }

    // A hand-back kept before the bounds can hold a page: its notice lays out the start of
    // the text, "Copy your text" copies the whole, and "Show whole text" lays the whole out
    // only when pressed.
    void aLongHandBackShowsItsStartAndKeepsTheWholeBehindItsButtons() {
        const std::string text = longLine();
        SharedEditHandBack back;
        // The id stays 7 for the second notice further down, which is how both count as the same
        // hand-back.
        back.id = 7;
        back.itemID = WorkItemID("work.long");
        back.summary = text;
        back.message = "The server did not take this edit.";
        app::SharedEditHandBackBanner banner;
        banner.resize(700, 600);
        banner.show();
        // The notice is handed to a banner that is already shown, which is why its views need a
        // turn of the event loop before their visibility is checked.
        banner.setNotices({SharedEditHandBackPresentation::notice(back, std::string("Launch"))});
        // Widgets added to a shown window show on the event loop's next turn.
        QCoreApplication::processEvents();
        QCOMPARE(banner.noticeViews().size(), std::size_t(1));
        auto* notice = banner.noticeViews().front();
        verifyStartShown(notice->findChild<QLabel*>("handBackUserText")->text(), text, "the hand-back's text");
        QVERIFY2(notice->findChildren<app::WholeTextView*>().isEmpty(), "the whole is laid out before it is asked for");

        // Puts other text on the clipboard first, so the comparison after the click can't pass on
        // something left there earlier.
        QGuiApplication::clipboard()->setText("something older");
        QTest::mouseClick(notice->findChild<QPushButton*>("handBackCopyButton"), Qt::LeftButton);
        // The copy must be the whole text, although the label beside the button holds just its
        // start.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(text));

        auto* reveal = notice->findChild<app::WholeTextReveal*>("handBackWholeTextReveal");
        QVERIFY(reveal != nullptr && reveal->isVisible());
        QCOMPARE(reveal->button()->text(), QStringLiteral("Show whole text"));
        QTest::mouseClick(reveal->button(), Qt::LeftButton);
        QVERIFY(reveal->view() != nullptr && reveal->view()->isVisible());
        QCOMPARE(reveal->view()->text(), QString::fromStdString(text));

        // The same notice given a short text shows it whole, with nothing under it.
        back.summary = "Two metres wide";
        banner.setNotices({SharedEditHandBackPresentation::notice(back, std::string("Launch"))});
        // Compares the pointer itself: the banner must update the view it has, not make a new one.
        // The lines below go on using `notice`, which would dangle if the view were replaced.
        QCOMPARE(banner.noticeViews(), std::vector<app::SharedEditHandBackNoticeView*>{notice});
        QCOMPARE(notice->findChild<QLabel*>("handBackUserText")->text(), QStringLiteral("Two metres wide"));
        QVERIFY(notice->findChildren<app::WholeTextReveal*>().isEmpty());
    }

    void aLongMeetingTitleShowsItsStartAndTheWholeOnePressAway() {
        const std::string title = longLine();
        MomentumHistoryBuilder built;
        // The task has the same long text as the meeting linked to it, so the card's panel of
        // linked tasks has to cut it as well.
        built.create("a", day(1), WorkStatus::inMotion, title);
        built.meeting("m-long", title, day(3, 9), {WorkItemID("a")}, day(2));
        // The short meeting falls on day 4, after the long one on day 3, and the checks rely on
        // the cards coming in that order: cards[0] is long, cards[1] is short.
        built.meeting("m-short", "Standup", day(4, 9), {}, day(2));
        testing::StoreHarness harness;
        auto store = harness.make(built.snapshot());
        app::MeetingsView view(app::ScreenStores::meetings(*store));
        view.resize(900, 700);
        view.show();
        QCoreApplication::processEvents();

        const auto cards = view.cards();
        // Stops the test before the indexing below if a card is missing.
        QCOMPARE(cards.size(), std::size_t{2});
        app::MeetingFactualCard* card = cards[0];
        auto* shown = card->findChild<QLabel*>("meetingTitle");
        QVERIFY(shown != nullptr);
        verifyStartShown(shown->text(), title, "the meeting's title");
        QVERIFY(card->accessibleName().size() < 4 * qsizetype(ShownText::rowLength));
        for (auto* label : card->linkedPanel()->findChildren<QLabel*>()) {
            // Empty labels are skipped because they have no start to compare; a label with text
            // must show the start of the task's title.
            if (!label->text().isEmpty()) verifyStartShown(label->text(), title, "the linked task");
        }

        QVERIFY(card->wholeTitle() == nullptr);
        auto* show = card->findChild<QPushButton*>("meetingWholeTitleButton");
        QVERIFY(show != nullptr);
        show->click();
        // Null if nothing was made by the press, or if what was made is not a WholeTextView.
        auto* whole = qobject_cast<app::WholeTextView*>(card->wholeTitle());
        QVERIFY(whole != nullptr);
        QVERIFY(whole->isVisible());
        QCOMPARE(whole->text(), QString::fromStdString(title));
        show->click();
        // The second press hides the view without deleting it, and so the pointer from the first
        // press can still be used here.
        QVERIFY(!whole->isVisible());

        // A title that fits is shown whole, with no button.
        QCOMPARE(cards[1]->findChild<QLabel*>("meetingTitle")->text(), QStringLiteral("Standup"));
        QVERIFY(cards[1]->findChild<QPushButton*>("meetingWholeTitleButton") == nullptr);
    }

    void aLongTitleAndReasonOnABoardCardAreDrawnByTheirStart() {
        const std::string text = longLine();
        WorkItemCardProjection item;
        item.id = WorkItemID("work.long");
        item.title = text;
        item.summary = text;
        CardSignal blocked;
        blocked.kind = CardSignalKind::blocker;
        // The signal's label carries a prefix and the full reason, and its detail the reason
        // again, so the glyph gets the long text twice.
        blocked.label = "Blocked: " + text;
        blocked.detail = text;
        item.signals.push_back(blocked);
        app::TaskCardView card(item);
        card.resize(300, 400);
        card.show();
        QCoreApplication::processEvents();
        auto* title = card.findChild<QLabel*>("taskCardTitle");
        QVERIFY(title != nullptr);
        verifyStartShown(title->text(), text, "the card's title");
        verifyStartShown(card.findChild<QLabel*>("taskCardSummary")->text(), text, "the card's summary");
        QVERIFY(card.accessibleName().size() <= qsizetype(2 * ShownText::rowLength));
        auto* glyph = card.findChild<app::SignalGlyphView*>();
        QVERIFY(glyph != nullptr);
        // The tooltip may draw on both the label and the detail, which is why its bound is four
        // rows and not two.
        QVERIFY(glyph->toolTip().size() < 4 * qsizetype(ShownText::rowLength));
        // A hint measured from the full label, over 239,000 characters, would be far wider than
        // this and could stretch the card or its column.
        QVERIFY(glyph->sizeHint().width() < 4'000);
        // The tooltip of a cut title is bounded too.
        QVERIFY(card.toolTip().size() < 4 * qsizetype(ShownText::rowLength));
    }

    // Where projects are listed (the switcher's card, the projects list's row, the sidebar's
    // title), a page-long name is drawn and read by its start; the card and the title show
    // more of it in a bounded tooltip, and the sidebar's rename field more still.
    void aLongProjectNameShowsItsStartWhereProjectsAreListed() {
        // The checks look for the first 14 characters of this name, "Waiting on the". That is
        // short enough to appear unbroken even in the narrowest place.
        const std::string name = longLine();
        // What the narrowest of them (the switcher's card, two short lines) shows of it.
        const QString start = QString::fromStdString(name).first(14);
        ProjectSwitcherCard shown;
        shown.id = ProjectID("project.long");
        shown.name = name;
        shown.detail = name;
        app::ProjectSwitcherCardView card(nullptr);
        card.setCard(shown);
        app::ProjectsListRow row;
        // The name is passed for both the title and the subtitle, so each of the row's texts has
        // something to cut.
        row.present(name, name, false, {});
        app::EditableProjectTitle title;
        title.resize(240, 80);
        title.setName(QString::fromStdString(name));

        struct Case {
            const char* where;
            std::function<QString()> text;
            // Drawn (ends in an ellipsis), or read aloud or as a tooltip (bounded only).
            bool drawn;
            // The most characters the text may have, counted in UTF-16 units as QString::size
            // does.
            qsizetype bound;
        };
        const qsizetype line = ShownText::rowLength;
        // The texts are functions, so they are read when the loop reaches them. The switcher
        // card's spoken name must end in an ellipsis like a drawn text, while the row's spoken
        // name and the tooltips are checked for their size and start alone.
        const Case cases[] = {
            {"the switcher card's name", [&] { return card.nameLines().join(' '); }, true, 2 * line},
            {"the switcher card's name as read", [&] { return card.accessibleName(); }, true, 2 * line},
            {"the switcher card's tooltip", [&] { return card.toolTip(); }, false, 4 * line},
            {"the projects row's title", [&] { return row.titleText(); }, true, 2 * line},
            {"the projects row's subtitle", [&] { return row.subtitleText(); }, true, 2 * line},
            {"the projects row as read", [&] { return row.accessibleName(); }, false, 4 * line},
            {"the sidebar's title", [&] { return title.titleLabel()->text(); }, true, 1100},
            {"the sidebar title's tooltip", [&] { return title.titleLabel()->toolTip(); }, false, 4 * line},
        };
        for (const Case& c : cases) {
            const QString text = c.text();
            QVERIFY2(text.size() <= c.bound, qPrintable(QString("%1 holds %2 characters").arg(c.where).arg(text.size())));
            // Looks for the start anywhere in the text, since a spoken name or a tooltip may have
            // other words in front. On failure it prints the first 60 characters of what was
            // found.
            QVERIFY2(text.contains(start), qPrintable(c.where + (": " + text.first(60))));
            if (c.drawn) QVERIFY2(text.endsWith(ellipsis), c.where);
        }
        QVERIFY(card.isNameElided());
        // Both lines are in use, and the ellipsis checked above stands at the end of the second.
        QCOMPARE(card.nameLines().size(), 2);

        // More of it is one step away: the sidebar's rename field holds as much of it as a
        // field holds.
        title.beginEditing();
        const QString whole = QString::fromStdString(name);
        // QLineEdit cuts its text at maxLength, so the expected length is the smaller of the two:
        // the limit if it is below the name's 239,131 characters, otherwise the full name.
        QCOMPARE(title.field()->text().size(), std::min(whole.size(), qsizetype(title.field()->maxLength())));
        // What the field holds must be the name's own beginning. The cut title with its ellipsis
        // would fail, and so would an edit that starts from altered text.
        QVERIFY(whole.startsWith(title.field()->text()));

        // A short name is drawn whole, with no tooltip.
        shown.name = "Launch plan";
        // The same card is given the short name, so the cut state and the tooltip of the long one
        // must both be cleared.
        card.setCard(shown);
        QCOMPARE(card.nameLines(), QStringList{"Launch plan"});
        QVERIFY(!card.isNameElided());
        QVERIFY(card.toolTip().isEmpty());
    }

    void aTextFileOfOneLongLineIsPreviewedInPiecesAndWhole() {
        // The folder and the file in it are removed when the test ends, including when a check
        // returns early.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("notes.txt");
        const std::string line = longLine();
        {
            // The inner block closes the file, which writes out any buffered bytes before the
            // sheet reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(line.data(), qint64(line.size()));
        }
        AttachmentPreviewSelection selection;
        selection.attachment.filename = "notes.txt";
        selection.attachment.contentType = "text/plain";
        // The size is that of the bytes written, 250,000, so the description agrees with the file
        // on disk.
        selection.attachment.byteSize = static_cast<std::int64_t>(line.size());
        selection.attachment.previewKind = AttachmentPreviewKind::text;
        selection.url = path.toStdString();
        app::AttachmentPreviewSheet sheet;
        sheet.setSelection(selection);
        sheet.show();
        QCoreApplication::processEvents();
        app::PiecedPlainTextEdit* text = sheet.textView();
        QVERIFY(text->isVisible());
        QVERIFY(text->isReadOnly());
        // More than 100 pieces for 239,131 characters means that a piece averages under 2,400, so
        // no layout has to handle the line in one go.
        QVERIFY(text->pieceCount() > 100);
        // Joined again, the pieces must give the file's exact text. A line break added between two
        // pieces would fail here.
        QCOMPARE(text->text(), QString::fromStdString(line));
    }
};

}  // namespace long_text_screens_tests

using long_text_screens_tests::LongTextScreensTests;

// Creates the application object before the slots run. The widgets, the clipboard and the calls to
// processEvents all depend on it.
QTEST_MAIN(LongTextScreensTests)
#include "LongTextScreensTests.moc"
