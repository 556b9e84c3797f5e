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
    void aWaitingOnRowShowsItsPersonsNoteOnly() {
        const std::unordered_map<PersonID, MomentumAwayNote> notes = {
            {PersonID("amy"), MomentumAwayNote{AvailabilityKind::conference, AvailabilityMode::limited, true, {2027, 3, 8}}},
            {PersonID("noor"), MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, false, {2027, 3, 20}}},
        };
        WaitingOnRow unassigned;
        unassigned.blockerCount = 1;
        app::WaitingOnCard card({waitingOn("amy", "Amy Chen"), waitingOn("kofi", "Kofi"), unassigned}, false, nullptr,
                                notes);
        QCOMPARE(noteLines(card), QStringList{QStringLiteral("At a conference until 8 Mar \u00B7 limited availability")});
        const auto rows = card.rowViews();
        QVERIFY(rows[0]->accessibleName().endsWith(
            QStringLiteral(" At a conference until 8 Mar \u00B7 limited availability.")));
        QVERIFY(!rows[1]->accessibleName().contains(QStringLiteral("until")));
    }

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

QTEST_MAIN(AwayNotesBesideNamesTests)
#include "AwayNotesBesideNamesTests.moc"
