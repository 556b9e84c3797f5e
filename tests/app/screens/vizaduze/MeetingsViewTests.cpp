// The Meetings section: every meeting of the open project, earliest first and equal starts
// by identifier, the facts line (start, minutes, linked work), only visible linked tasks,
// the empty state, and the card that replaces the list while governed momentum keeps the
// section closed.
#include <QLabel>
#include <QtTest>

#include <memory>

#include "app/kit/EmptyStateView.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"
#include "support/MomentumHistoryBuilder.hpp"
#include "support/StoreTestSupport.hpp"

using namespace dovede;

namespace meetings_view_tests {

using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

// Finds a fact by its widget's object name and returns the first label in it that has text,
// skipping empty ones. A missing widget gives an empty string, so a comparison fails with a
// readable difference instead of following a null pointer.
QString factText(const app::MeetingFactualCard& card, const char* name) {
    const auto* fact = card.findChild<QWidget*>(name);
    if (!fact) return {};
    const auto labels = fact->findChildren<QLabel*>();
    for (const auto* label : labels) {
        if (!label->text().isEmpty()) return label->text();
    }
    return {};
}

// Collects the text of all descendant labels, shown or not, since findChildren ignores visibility.
// An exact comparison with this list therefore also proves that no hidden label carries extra
// text.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

class MeetingsViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The meetings are added out of order: day 6, day 3, day 3, day 0. The expected order is by
    // start, and the two at day 3, 9:00 fall back on their identifiers. m-b is added before m-a,
    // so a view that merely kept insertion order would fail.
    void meetingsAreListedEarliestFirstWithTheirFacts() {
        MomentumHistoryBuilder built;
        built.create("a", day(1), WorkStatus::inMotion, "Agenda for <b>review</b>");
        built.create("b", day(1), WorkStatus::inMotion, "Seating plan");
        built.meeting("m-late", "Retro", day(6, 15), {WorkItemID("a")}, day(2));
        // No task called "gone" is created in this history, so the link cannot be resolved and the
        // view has to treat it as private. This meeting mixes it with the visible task "a".
        built.meeting("m-b", "Standup B", day(3, 9), {WorkItemID("a"), WorkItemID("gone")}, day(2));
        built.meeting("m-a", "Standup A", day(3, 9), {}, day(2));
        built.meeting("m-past", "Kick-off", day(0, 9), {WorkItemID("gone")}, day(2));
        testing::StoreHarness harness;
        auto store = harness.make(built.snapshot());
        app::MeetingsView view(app::ScreenStores::meetings(*store));
        view.resize(900, 700);
        view.show();
        QCoreApplication::processEvents();

        const auto cards = view.cards();
        // The past meeting from day 0 is counted too: the section lists the whole project, not
        // just what is coming.
        QCOMPARE(cards.size(), std::size_t{4});
        QVERIFY(!view.emptyState());
        QStringList order;
        for (auto* card : cards) order << QString::fromStdString(card->meeting().title);
        QCOMPARE(order, (QStringList{"Kick-off", "Standup A", "Standup B", "Retro"}));

        // Only hidden links: the label says so and no panel shows.
        QCOMPARE(factText(*cards[0], "meetingLinkedLabel"), QStringLiteral("Private linked work"));
        QVERIFY(!cards[0]->linkedPanel());
        QCOMPARE(factText(*cards[1], "meetingLinkedLabel"), QStringLiteral("No linked tasks"));
        QVERIFY(!cards[1]->linkedPanel());
        // Visible and hidden: only the visible task is listed, as plain text.
        QCOMPARE(factText(*cards[2], "meetingLinkedLabel"), QStringLiteral("Visible and private linked work"));
        QVERIFY(cards[2]->linkedPanel());
        // The list is compared whole, so a stray line for the hidden link would fail the test. The
        // title's tags must come through as typed, which the format check after it backs up.
        QCOMPARE(labelTexts(*cards[2]->linkedPanel()), (QStringList{"Agenda for <b>review</b>"}));
        for (auto* label : cards[2]->linkedPanel()->findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(factText(*cards[3], "meetingLinkedLabel"), QStringLiteral("1 visible linked task"));

        // The builder call passes no duration, so the 30 is a default and not a value from this
        // test.
        QCOMPARE(factText(*cards[3], "meetingDuration"), QStringLiteral("30 min"));
        const QString start = factText(*cards[3], "meetingStart");
        // day(6, 15) lands on 7 May 2026, since the builder counts days from zero and day 0 is 1
        // May. Date and year are looked for separately, which leaves the rest of the format free;
        // the actual text is printed on failure.
        QVERIFY2(start.contains(QStringLiteral("May 7")) && start.contains(QStringLiteral("2026")), qPrintable(start));
    }

    // One view is kept through both halves: built on an empty snapshot, then updated when the
    // store gets a meeting. It is never shown, so its cards and empty state must not depend on
    // being visible.
    void aProjectWithoutMeetingsShowsTheEmptyStateAndFollowsTheStore() {
        testing::StoreHarness harness;
        auto store = harness.make(WorkspaceSnapshot{});
        app::MeetingsView view(app::ScreenStores::meetings(*store));
        QVERIFY(view.cards().empty());
        QVERIFY(view.emptyState());
        const QStringList texts = labelTexts(*view.emptyState());
        QVERIFY(texts.contains(QStringLiteral("No meetings yet")));
        // No promise of an import this system does not offer.
        for (const auto* widget : view.emptyState()->findChildren<QWidget*>()) {
            QVERIFY(!widget->accessibleName().contains(QStringLiteral("imported")));
        }

        MomentumHistoryBuilder built;
        built.meeting("m", "Planning", day(2, 10), {}, day(1));
        // Replacing the snapshot is the only trigger here; nothing calls the view directly. The
        // events are processed next, so an update that the view posts to itself has arrived before
        // the checks.
        store->setSnapshot(built.snapshot());
        QCoreApplication::processEvents();
        QCOMPARE(view.cards().size(), std::size_t{1});
        QVERIFY(!view.emptyState());
    }

    // The view is built once per case over the same store, so the governed answer is all that
    // differs. A projection that closes other surfaces must leave the meetings open; being
    // governed is not enough to close them.
    void aGovernedProjectionClosesTheSectionOnlyWhenItListsMeetingTriage() {
        MomentumHistoryBuilder built;
        built.meeting("m", "Planning", day(2, 10), {}, day(1));
        testing::StoreHarness harness;
        auto store = harness.make(built.snapshot());
        // Marks just the listed surfaces as gated and leaves the others out of the map. The view
        // must read a missing entry as open, which the second case checks.
        const auto gated = [](std::initializer_list<MomentumSecondarySurface> surfaces) {
            MomentumGovernedProjection projection;
            for (const auto surface : surfaces) {
                projection.secondarySurfaces[surface] = MomentumSecondarySurfaceState::gatedMissingWorldModelContract;
            }
            return std::optional(projection);
        };
        const QString closedSentence = QStringLiteral(
            "This view needs a governed Zaved Urezu signal before it can say anything about momentum. Your meetings "
            "and tasks are unchanged.");
        struct Case {
            const char* name;
            std::optional<MomentumGovernedProjection> governed;
            bool closed;
        };
        const std::vector<Case> cases = {
            {"none given", std::nullopt, false},
            {"other surfaces closed", gated({MomentumSecondarySurface::localIntelligence,
                                             MomentumSecondarySurface::teamRiskAndDrag}),
             false},
            {"meeting triage closed", gated({MomentumSecondarySurface::meetingTriage}), true},
        };
        for (const auto& testCase : cases) {
            auto stores = app::ScreenStores::meetings(*store);
            // The callback refers to the loop's case by reference. That holds because the view,
            // which owns the callback, is destroyed at the end of each pass while the vector lives
            // on.
            stores.governedMomentum = [&testCase] { return testCase.governed; };
            app::MeetingsView view(std::move(stores));
            const QStringList texts = labelTexts(view);
            // The section's title stays in all cases; closing replaces the list, not the header.
            // The case name is the failure message, since a bare line number would not tell which
            // pass failed.
            QVERIFY2(texts.contains(QStringLiteral("Meetings")), testCase.name);
            if (testCase.closed) {
                // A closed section shows neither cards nor the empty state. "No meetings yet"
                // would be untrue here, because the store does hold a meeting.
                QVERIFY2(view.cards().empty() && !view.emptyState() && view.closedCard(), testCase.name);
                // The sentence is reached through the concrete card type. qobject_cast gives null
                // for another class, so the check after it must come before the card is used.
                auto* closed = qobject_cast<app::EmptyStateView*>(view.closedCard());
                QVERIFY(closed);
                QVERIFY(labelTexts(*closed).contains(QStringLiteral("Not available yet")));
                QCOMPARE(closed->detail()->text(), closedSentence);
                // The header's detail is the same sentence, not the list's.
                QCOMPARE(view.findChild<QLabel*>("sectionHeaderDetail")->text(), closedSentence);
            } else {
                QVERIFY2(view.cards().size() == 1 && !view.closedCard(), testCase.name);
                QCOMPARE(view.findChild<QLabel*>("sectionHeaderDetail")->text(),
                         QStringLiteral("When each meeting is, how long it runs, and the linked tasks you can see."));
            }
        }
        // The view built from the store itself asks with the read switched off: the list shows.
        app::MeetingsView shipped(app::ScreenStores::meetings(*store));
        QCOMPARE(shipped.cards().size(), std::size_t{1});
        QVERIFY(!shipped.closedCard());
    }

    // Long durations are not turned into hours, so 150 reads "150 min" and not "2 h 30 min", and
    // zero is written out instead of leaving the fact blank.
    void aDurationStaysInMinutes() {
        MomentumHistoryBuilder built;
        Meeting meeting;
        meeting.id = MeetingID("long");
        meeting.title = "Workshop";
        meeting.startsAt = day(2, 9);
        meeting.durationMinutes = 150;
        // The whole event is pushed because the duration has to be set on the meeting itself.
        // Arguments in braces are evaluated from left to right, so the event id is drawn before
        // the command id.
        built.push(WorkspaceEvent::MeetingUpserted{built.nextID(), built.nextCommand(), day(1), meeting});
        // The same object is changed and sent again under a new identifier. Title and start stay
        // equal, so the order of the two cards rests on the identifiers: "long" before "zero".
        meeting.id = MeetingID("zero");
        meeting.durationMinutes = 0;
        built.push(WorkspaceEvent::MeetingUpserted{built.nextID(), built.nextCommand(), day(1), meeting});
        testing::StoreHarness harness;
        auto store = harness.make(built.snapshot());
        app::MeetingsView view(app::ScreenStores::meetings(*store));
        QCOMPARE(view.cards().size(), std::size_t{2});
        QCOMPARE(factText(*view.cards()[0], "meetingDuration"), QStringLiteral("150 min"));
        QCOMPARE(factText(*view.cards()[1], "meetingDuration"), QStringLiteral("0 min"));
    }
};

}  // namespace meetings_view_tests

using meetings_view_tests::MeetingsViewTests;

QTEST_MAIN(MeetingsViewTests)
#include "MeetingsViewTests.moc"
