/*
 * Builds waiting-on and flow-ribbon cards from in-memory rows plus a map of away notes, then reads
 * the resulting widgets back to check which notes appear and how they are worded. A row and its
 * note are tied together by PersonID, so the ids in both must match for a note to show. Expected
 * texts are literal, so a change in wording, date format or separator fails here.
 */
#include <QLabel>
#include <QtTest>

#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "app/screens/vizaduze/WaitingOnCard.hpp"

using namespace dovede;

namespace away_notes_beside_names_tests {

WaitingOnRow waitingOn(const char* person, const char* name) {
    WaitingOnRow row;
    row.party = WaitingOnRow::Person{PersonID(person), name};
    row.blockerCount = 2;
    return row;
}

// Finds note widgets by the object name "awayNote" at any depth and gathers their non-empty label
// texts. Renaming that object in a card would make this return an empty list.
QStringList noteLines(QWidget& card) {
    QStringList lines;
    for (auto* note : card.findChildren<QWidget*>("awayNote")) {
        for (auto* label : note->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) lines << label->text();
        }
    }
    return lines;
}

}  // namespace away_notes_beside_names_tests

using namespace away_notes_beside_names_tests;

class AwayNotesBesideNamesTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows cover a person with a note, a person without one, and no person. Noor has a note
    // but no row, so her holiday must not leak into the card.
    void aWaitingOnRowShowsItsPersonsNoteOnly() {
        const std::unordered_map<PersonID, MomentumAwayNote> notes = {
            {PersonID("amy"), MomentumAwayNote{AvailabilityKind::conference, AvailabilityMode::limited, true, {2027, 3, 8}}},
            {PersonID("noor"), MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, false, {2027, 3, 20}}},
        };
        // Leaving party at its default is what yields "Unassigned work"; the count of 1 also
        // exercises the singular "1 blocker".
        WaitingOnRow unassigned;
        unassigned.blockerCount = 1;
        app::WaitingOnCard card({waitingOn("amy", "Amy Chen"), waitingOn("kofi", "Kofi"), unassigned}, false, nullptr,
                                notes);
        QCOMPARE(noteLines(card), QStringList{QStringLiteral("At a conference until 8 Mar \u00B7 limited availability")});
        // Names are expected inside U+2068 and U+2069, the Unicode isolates that stop a name's
        // text direction from reordering the words around it.
        const auto rows = card.rowViews();
        // The note is read between the detail and the hint of what the line opens.
        QCOMPARE(rows[0]->accessibleName(),
                 QStringLiteral("\u2068Amy Chen\u2069, 2 blockers. At a conference until 8 Mar \u00B7 limited availability. "
                                "Opens Varid Ez."));
        QCOMPARE(rows[1]->accessibleName(), QStringLiteral("\u2068Kofi\u2069, 2 blockers. Opens Varid Ez."));
        QCOMPARE(rows[2]->accessibleName(), QStringLiteral("Unassigned work, 1 blocker. Opens Varid Ez."));
    }

    // A long wait warns unless the person is away today: a note that starts later, or none,
    // keeps the warning; a short wait never warns.
    void aLongWaitWarnsOnlyWhileThePersonIsNotAwayToday_data() {
        QTest::addColumn<int>("waitingDays");
        QTest::addColumn<int>("note");  // 0 none, 1 starts later, 2 away today
        QTest::addColumn<bool>("warns");
        // Five days and one day fall on either side of the warning limit; the exact limit is not
        // pinned.
        QTest::addRow("long wait, no note") << 5 << 0 << true;
        QTest::addRow("long wait, away later") << 5 << 1 << true;
        QTest::addRow("long wait, away today") << 5 << 2 << false;
        QTest::addRow("short wait, no note") << 1 << 0 << false;
        QTest::addRow("short wait, away today") << 1 << 2 << false;
    }
    void aLongWaitWarnsOnlyWhileThePersonIsNotAwayToday() {
        QFETCH(int, waitingDays);
        QFETCH(int, note);
        QFETCH(bool, warns);
        WaitingOnRow row = waitingOn("amy", "Amy Chen");
        row.averageWaitingDays = waitingDays;
        std::unordered_map<PersonID, MomentumAwayNote> notes;
        if (note != 0) {
            // The third field means away today: case 2 sets it with 12 Mar as the end, while case
            // 1 clears it, making 20 Mar the start.
            notes.emplace(PersonID("amy"),
                          MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, note == 2,
                                           note == 2 ? CalendarDay{2027, 3, 12} : CalendarDay{2027, 3, 20}});
        }
        app::WaitingOnCard card({row}, false, nullptr, notes);
        QCOMPARE(card.rowViews().front()->showsWaitWarning(), warns);
    }

    // The moving row has no stall, hence no owner whose note could be looked up, so one line is
    // expected from two rows.
    void aStalledRowShowsItsOwnersNoteAndAMovingRowNone() {
        TaskFlowRow stalled;
        stalled.id = WorkItemID("a");
        stalled.title = "Ship the release";
        TaskFlowStall stall;
        stall.ownerID = PersonID("noor");
        stall.ownerName = "Noor";
        stalled.stall = stall;
        TaskFlowRow moving;
        moving.id = WorkItemID("b");
        moving.title = "Write the notes";
        app::FlowRibbonCard::Content content;
        content.title = "Flow lines";
        content.rows = {stalled, moving};
        content.awayNotes = {
            {PersonID("noor"), MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, false, {2027, 3, 20}}}};
        app::FlowRibbonCard card(content, nullptr);
        QCOMPARE(noteLines(card), QStringList{QStringLiteral("On holiday from 20 Mar")});
    }
};

// Supplies main() and the application object, which must exist before a widget is constructed.
QTEST_MAIN(AwayNotesBesideNamesTests)
#include "AwayNotesBesideNamesTests.moc"
