// The team pressure card on fixture summaries: the empty state hides the counters even
// with blocking counts; a local summary and a workspace one word their scope.
#include <QLabel>
#include <QtTest>

#include "app/screens/vizaduze/MomentumTeamPressureCard.hpp"

using namespace dovede;

namespace momentum_team_pressure_card_tests {

// Looks through all labels below the card, hidden ones included, and leaves out those without
// text.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

class MomentumTeamPressureCardTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The four and the two are blocker counts, which alone do not make a summary worth counters.
    // There is no stalled task, reason or person, so the explainer with its four items and the
    // empty sentence are all that may show.
    void anEmptySummaryShowsTheExplainerAndTheEmptyStateOnly() {
        MomentumTeamPressureSummary summary;
        summary.tasksBlockingYouCount = 4;
        summary.tasksYoureBlockingCount = 2;
        app::MomentumTeamPressureCard card(summary, nullptr);
        QVERIFY(card.findChild<QWidget*>("teamPressureExplainer"));
        QCOMPARE(card.findChildren<QWidget*>("teamPressureExplainerItem").size(), 4);
        QVERIFY(!card.findChild<QWidget*>("teamPressureMetric"));
        QVERIFY(labelTexts(card).contains(QStringLiteral("No visible team pressure signals yet")));
    }

    void summariesShowTheirCountersRowsAndScope() {
        MomentumTeamPressureSummary local;
        // One stalled task would be enough to leave the empty state. A four-digit number also
        // shows that the spoken counter has no thousands separator: "1234".
        local.stalledVisibleCount = 1234;
        local.reasonCategories = {"Review queue", "Review queue"};
        app::MomentumTeamPressureCard localCard(local, nullptr);
        const auto metrics = localCard.findChildren<QWidget*>("teamPressureMetric");
        QCOMPARE(metrics.size(), 3);
        QCOMPARE(metrics[0]->accessibleName(), QStringLiteral("Stalled tasks: 1234"));
        // Once the counters show, all three do, and the untouched ones read 0 instead of being
        // left out.
        QCOMPARE(metrics[1]->accessibleName(), QStringLiteral("Blocking you: 0"));
        QCOMPARE(metrics[2]->accessibleName(), QStringLiteral("Your action helps: 0"));
        QCOMPARE(localCard.findChild<QLabel*>("teamPressureScope")->text(), QStringLiteral("Visible local signals only"));
        QVERIFY(localCard.findChildren<QWidget*>("teamPressurePerson").isEmpty());
        // Two equal chips both show.
        QCOMPARE(localCard.findChildren<QWidget*>("labelChip").size(), 2);

        MomentumTeamPressureSummary workspace;
        // This flag turns the summary into a workspace one: the scope line changes, and the first
        // counter speaks of people with readings instead of stalled tasks.
        workspace.visibleOnly = false;
        workspace.stalledVisibleCount = 2;
        // Ana has the least a row can have and Bo the most. Ana's unknown band reads "Pressure
        // pending", with no trend and no chips. Bo's trend gets its own widget, and his two
        // one-entry lists give one chip each, hence two.
        workspace.personRows = {{PersonID("ana"), "Ana", MomentumPressureBand::unknown, std::nullopt, {}, {}, std::nullopt},
                                {PersonID("bo"), "Bo", MomentumPressureBand::high, "Rising", {"Long waits"}, {"3+ blockers"}, 0.8}};
        app::MomentumTeamPressureCard workspaceCard(workspace, nullptr);
        QCOMPARE(workspaceCard.findChildren<QWidget*>("teamPressureMetric")[0]->accessibleName(),
                 QStringLiteral("People with readings: 2"));
        QCOMPARE(workspaceCard.findChild<QLabel*>("teamPressureScope")->text(), QStringLiteral("Workspace signals"));
        const auto people = workspaceCard.findChildren<QWidget*>("teamPressurePerson");
        QCOMPARE(people.size(), 2);
        QCOMPARE(people[0]->accessibleName(), QStringLiteral("\u2068Ana\u2069, Pressure pending"));
        QVERIFY(!people[0]->findChild<QWidget*>("teamPressurePersonTrend"));
        QVERIFY(people[0]->findChildren<QWidget*>("labelChip").isEmpty());
        QCOMPARE(people[1]->accessibleName(), QStringLiteral("\u2068Bo\u2069, High pressure"));
        QVERIFY(people[1]->findChild<QWidget*>("teamPressurePersonTrend"));
        QCOMPARE(people[1]->findChildren<QWidget*>("labelChip").size(), 2);
    }
};

}  // namespace momentum_team_pressure_card_tests

using momentum_team_pressure_card_tests::MomentumTeamPressureCardTests;

QTEST_MAIN(MomentumTeamPressureCardTests)
#include "MomentumTeamPressureCardTests.moc"
