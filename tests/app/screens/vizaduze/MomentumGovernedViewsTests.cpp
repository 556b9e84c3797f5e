// The governed momentum views on a fixture presentation: the banner, each tab's content in
// the presentation's order, the notices that stand in for lists, the team card's bands,
// and the tab bar's governed badges.
#include <QLabel>
#include <QtTest>

#include "app/screens/vizaduze/MomentumGovernedViews.hpp"
#include "app/screens/vizaduze/MomentumTabBar.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"

using namespace dovede;

namespace momentum_governed_views_tests {

namespace Factory = MomentumGovernedPresentationFactory;
using A = MomentumWorldModelAvailability;

// Gathers non-empty text from all labels below a widget, whatever their visibility or depth, so
// tests can ask whether a sentence appears without knowing the layout.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

// A null title makes the private placeholder, and an empty band makes a row without a pill. All
// rows get the same two reason codes, which is why a row is expected to show two chips.
MomentumGovernedTaskRow row(const char* id, const char* title, std::optional<MomentumImpactBand> band) {
    MomentumGovernedTaskRow governed;
    governed.id = WorkItemID(id);
    governed.presentation = title ? MomentumGovernedRowPresentation::visible(title)
                                  : MomentumGovernedRowPresentation::privatePlaceholder();
    governed.impactBand = band;
    governed.reasonCodes = {"aging_blocker", "review_queue"};
    governed.ageBucket = "days_8_plus";
    governed.ownerName = "Ana";
    return governed;
}

// The band is a plain string here, as in the facade's rows; the presentation factory turns it into
// a group and its wording. Each member is rising, so the spoken labels end alike.
DovedeMomentumTeamMemberRow member(const char* id, const char* band) {
    DovedeMomentumTeamMemberRow row;
    row.personID = PersonID(id);
    row.pressureBand = band;
    row.trend = "rising";
    return row;
}

// A partial answer: two ranked rows (one private, one titled as markup), privacy withheld
// some; nothing waits on the viewer; three members in two bands and a summary.
MomentumGovernedPresentation fixture() {
    // The projection goes through the real factory, so these tests cover the views together with
    // the presentation they are fed in practice, not a hand-made one.
    MomentumGovernedProjection projection;
    projection.availability = A::partial;
    projection.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
    projection.tasksBlockingYou = {MomentumGovernedTaskSection::Governed{
        {row("t1", "<img src=x onerror=alert(1)>", MomentumImpactBand::high), row("t2", nullptr, std::nullopt)},
        false}};
    projection.tasksYoureBlocking = {MomentumGovernedTaskSection::Governed{{}, true}};
    DovedeMomentumTeamSummary summary;
    summary.topReasonCodes = {"decision_wait"};
    summary.trend = "falling";
    // The members arrive as medium, high, medium on purpose: the card has to gather the two medium
    // ones and put the high band first. One reason code and a falling trend feed the summary below
    // the people.
    projection.teamPressure = {MomentumGovernedTeamSection::Governed{
        std::vector{member("m", "medium"), member("h", "high"), member("m2", "medium")}, summary, A::ready, A::ready}};
    // Only "h" has a name. "m" and "m2" must fall back on a general wording instead of showing
    // their identifiers.
    projection.teamMemberNames = {{PersonID("h"), "Hal"}};
    return Factory::presentation(projection, Instant::fromUnixSeconds(std::int64_t{1'780'000'000}));
}

class MomentumGovernedViewsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBannerSaysTheNoticeAsOneElement() {
        const auto presentation = fixture();
        // The view is made without a parent, so nothing in Qt owns it and the test has to. The
        // other views in this class are held in the same way.
        std::unique_ptr<QWidget> banner(app::MomentumGovernedViews::banner(presentation.banner, nullptr));
        QVERIFY(labelTexts(*banner).contains(QString::fromUtf8(MomentumGovernedCopy::partialText)));
        // The container carries the sentence itself, so assistive technology can read the banner
        // as one item instead of walking through its labels.
        QCOMPARE(banner->accessibleName(), QString::fromUtf8(MomentumGovernedCopy::partialText));
    }

    void taskRowsKeepThePresentationsOrderAndShowTitlesAsText() {
        const auto presentation = fixture();
        std::unique_ptr<QWidget> card(
            app::MomentumGovernedViews::tabContent(presentation, MomentumTab::tasksBlockingYou, nullptr));
        const auto rows = card->findChildren<QWidget*>("governedTaskRow");
        // The expected rows come from the presentation and not from the fixture's input, because
        // the factory decides what is drawn. The view may neither drop nor reorder them.
        const auto& expected = presentation.tasksBlockingYou.list.drawnRows();
        QCOMPARE(rows.size(), static_cast<qsizetype>(expected.size()));
        for (qsizetype index = 0; index < rows.size(); ++index) {
            // Each row is compared at its own index, so a swapped pair fails even though the
            // counts agree. The cast bridges Qt's signed sizes and the vector's unsigned index.
            QCOMPARE(rows[index]->accessibleName(),
                     QString::fromStdString(expected[static_cast<std::size_t>(index)].accessibilityLabel));
        }
        const auto titles = rows[0]->findChildren<QLabel*>();
        // text() returns the same string whether or not a label renders it as markup, so finding
        // the label is not proof enough. The format check that follows shows that the tags are
        // drawn as characters.
        const auto markup = std::find_if(titles.begin(), titles.end(), [](QLabel* label) {
            return label->text() == QStringLiteral("<img src=x onerror=alert(1)>");
        });
        QVERIFY(markup != titles.end());
        QCOMPARE((*markup)->textFormat(), Qt::PlainText);
        // The first row has the high band and gets a pill; the second has none and must not get an
        // empty one.
        QVERIFY(rows[0]->findChild<QWidget*>("governedPill"));
        QVERIFY(!rows[1]->findChild<QWidget*>("governedPill"));
        // The private row explains itself with the placeholder's detail instead of a title, and
        // still takes its place in the list.
        QVERIFY(labelTexts(*rows[1]).contains(QString::fromUtf8(MomentumGovernedCopy::placeholderDetail)));
        QCOMPARE(rows[0]->findChildren<QWidget*>("labelChip").size(), 2);
        const auto* footnote = card->findChild<QLabel*>("governedFootnote");
        QVERIFY(footnote);
        QCOMPARE(footnote->text(), QString::fromUtf8(MomentumGovernedCopy::incompleteFootnote));
    }

    // Two ways to have no list: an empty section, and a team section that is unavailable. In both
    // the notice takes the place of the rows or bands, so no empty list is left on the card.
    void anEmptyOrUnavailableListIsItsNotice() {
        auto presentation = fixture();
        std::unique_ptr<QWidget> empty(
            app::MomentumGovernedViews::tabContent(presentation, MomentumTab::tasksYoureBlocking, nullptr));
        QVERIFY(empty->findChildren<QWidget*>("governedTaskRow").isEmpty());
        const auto* notice = empty->findChild<QWidget*>("governedNoticeInset");
        QVERIFY(notice);
        // Compared by its beginning, since the spoken name may go on after the first text.
        QVERIFY(notice->accessibleName().startsWith(QString::fromUtf8(MomentumGovernedCopy::tasksYoureBlockingEmptyText)));

        // The fixture's team section is replaced with a denied one, which is why this test takes a
        // copy it can change. The members it held before must leave no band group behind.
        presentation.teamPressure = {MomentumGovernedTeamPresentation::Unavailable{Factory::notice(A::denied, std::nullopt)}};
        std::unique_ptr<QWidget> team(app::MomentumGovernedViews::teamCard(presentation.teamPressure, nullptr));
        QVERIFY(labelTexts(*team).contains(QString::fromUtf8(MomentumGovernedCopy::deniedText)));
        QVERIFY(team->findChildren<QWidget*>("governedBandGroup").isEmpty());
    }

    void theTeamCardShowsPeopleByBandAndTheSummary() {
        const auto presentation = fixture();
        std::unique_ptr<QWidget> card(app::MomentumGovernedViews::tabContent(presentation, MomentumTab::teamPressure, nullptr));
        QVERIFY(labelTexts(*card).contains(QString::fromUtf8(MomentumGovernedCopy::teamPressureTitle)));
        const auto groups = card->findChildren<QWidget*>("governedBandGroup");
        // Three members in two bands give two groups; a band without members gets none.
        QCOMPARE(groups.size(), 2);
        // High leads although the fixture lists a medium member first. The visible heading is the
        // short "HIGH", while the spoken name is the full phrase.
        QCOMPARE(groups[0]->accessibleName(), QStringLiteral("High pressure"));
        QVERIFY(labelTexts(*groups[0]).contains(QStringLiteral("HIGH")));
        const auto medium = groups[1]->findChildren<QWidget*>("governedPersonRow");
        QCOMPARE(medium.size(), 2);
        // The medium band is spoken as "Attention needed", and the member without a name as "Team
        // member".
        QCOMPARE(medium[0]->accessibleName(), QStringLiteral("Team member. Attention needed. Pressure rising."));
        // The named member is wrapped in U+2068 and U+2069, which isolate the name's writing
        // direction so that a right-to-left name cannot reorder the words around it. The fallback
        // wording above has no such wrapping.
        QCOMPARE(groups[0]->findChildren<QWidget*>("governedPersonRow")[0]->accessibleName(),
                 QStringLiteral("\u2068Hal\u2069. High pressure. Pressure rising."));
        // The summary's codes are put into words: "decision_wait" becomes "Decision wait", and the
        // trend "falling" becomes "Pressure easing".
        QVERIFY(labelTexts(*card).contains(QStringLiteral("Decision wait")));
        QVERIFY(labelTexts(*card).contains(QStringLiteral("Pressure easing")));
        QVERIFY(card->findChildren<QWidget*>("governedNoticeInset").isEmpty());
    }

    void theTabBarWearsTheGovernedBadges() {
        const auto presentation = fixture();
        app::MomentumTabBar bar({MomentumTab::tasksBlockingYou, MomentumTab::tasksYoureBlocking, MomentumTab::teamPressure},
                                MomentumTab::tasksBlockingYou, presentation.badges, nullptr);
        const auto* blocking = bar.button(MomentumTab::tasksBlockingYou)->badge().operator->();
        QVERIFY(blocking);
        // The private row counts as well, so the badge agrees with the two rows the tab draws.
        QCOMPARE(blocking->count, 2);
        QCOMPARE(blocking->detail, presentation.badges.tasksBlockingYou->detail);
        // An empty section has no badge at all, not one that says 0. The team tab counts its
        // members across the bands: one high and two medium make 3.
        QVERIFY(!bar.button(MomentumTab::tasksYoureBlocking)->badge());
        QCOMPARE(bar.button(MomentumTab::teamPressure)->badge()->count, 3);
    }
};

}  // namespace momentum_governed_views_tests

using momentum_governed_views_tests::MomentumGovernedViewsTests;

QTEST_MAIN(MomentumGovernedViewsTests)
#include "MomentumGovernedViewsTests.moc"
