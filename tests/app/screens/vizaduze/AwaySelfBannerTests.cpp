// The viewer's own away banner: its sentence and symbol, its growth when the sentence
// wraps, and where the Vizaduze screen shows it: in "Tasks you're blocking", above the
// tab's content, only while the viewer is away today in an open shared project.
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "app/screens/vizaduze/AwaySelfBanner.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "support/FakeTimeAwayClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace away_self_banner_tests {

using K = AvailabilityKind;
using M = AvailabilityMode;

// Parsed while the program's globals are set up, before a test runs, and dereferenced unchecked,
// so the literals must stay well-formed UUIDs.
const UUID sharedWorkspace = *UUID::parse("11111111-2222-3333-4444-555555555555");
const UUID serverProject = *UUID::parse("66666666-7777-8888-9999-AAAAAAAAAAAA");
// 2027-03-01 at noon UTC.
const Instant noonMarch1 = Instant::fromUnixSeconds(std::int64_t{1'803'902'400});

// Builds one period with fresh random ids, so two calls never stand for the same record. Both days
// belong to the period: from 1 March to 1 March still counts as away on 1 March, which the last
// test relies on. The mode is fixed at unavailable, so sentences built from it have no "limited
// availability" clause.
PersonAvailabilityDeclaration declared(CalendarDay from, CalendarDay to, K kind = K::holiday) {
    return {UUID::random(), UUID::random(), kind, M::unavailable, from, to, Instant{}, Instant{}};
}

// A store with its clock held at noon on 1 March 2027 and its open project already shared, so a
// test need only queue time-away lists and make a screen. The base class is built first, which is
// why its queue can be handed to the fake client in a member initialiser.
struct ScreenHarness : SharingStoreHarness {
    std::shared_ptr<FakeTimeAwayClient> server = std::make_shared<FakeTimeAwayClient>(queue);

    // The same fake goes to the base harness and to the account service, so the answers a test
    // queues on it are the ones the store reads. The clock is set before a screen exists, so
    // "today" does not depend on the machine's date.
    ScreenHarness() {
        client = server;
        servicesOf(*store).account.setSharedAPIClient(server);
        store->setProjectionNow(noonMarch1);
        share();
    }
    // Binds the store's active project to the server project, which is what makes it shared.
    // Setting an empty list later turns the same project local again.
    void share() {
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), sharedWorkspace,
                                                                       serverProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::member, 0,
                                                                       ProjectBoardMode::personal)});
    }
    // Making and showing the screen starts its own refresh, and settle() runs it to the end. A
    // test that wants a list loaded must therefore push it to the server's myLists before calling
    // this.
    std::unique_ptr<app::VizaduzeScreen> screen() {
        auto made = std::make_unique<app::VizaduzeScreen>(app::ScreenStores::vizaduze(*store));
        made->resize(1100, 900);
        made->show();
        settle();
        return made;
    }
    // The answer is queued before the refresh starts, because the refresh takes it from there. The
    // task is a local that lives until settle() has returned, so it is still there while the queue
    // runs.
    void reload(std::vector<PersonAvailabilityDeclaration> mine) {
        server->myLists.push_back(std::move(mine));
        auto task = store->timeAway().refreshAvailability();
        task.start([] {});
        settle();
    }
    // The order matters: the queue finishes pending store work, processEvents delivers the updates
    // and layouts that work posted, and the last call destroys widgets given to deleteLater. A
    // plain processEvents outside a running event loop leaves those in place, and findChild could
    // still return a replaced widget.
    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Gives null when the current tab has no banner. Call it again after each change instead of
// keeping the pointer, since a render may replace the tab's content.
app::AwaySelfBanner* banner(const app::VizaduzeScreen& screen) {
    return screen.tabContent()->findChild<app::AwaySelfBanner*>("away-self-banner");
}

}  // namespace away_self_banner_tests

using namespace away_self_banner_tests;

class AwaySelfBannerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBannerVoicesTheNoteAtTheViewerBesideItsSymbol() {
        struct Case {
            MomentumAwayNote note;
            const char* symbol;
            QString sentence;
        };
        // The third value of a note says whether the absence is under way. True reads as "until"
        // the given day with the airplane, false as "from" that day with the calendar. The limited
        // mode adds its clause after the date; unavailable adds nothing, as the first case shows.
        const std::vector<Case> cases = {
            {{K::holiday, M::unavailable, true, {2027, 3, 12}}, "airplane",
             QStringLiteral("You're on holiday until 12 Mar. Colleagues on this project can see this.")},
            {{K::conference, M::limited, true, {2027, 5, 8}}, "airplane",
             QStringLiteral("You're at a conference until 8 May \u00B7 limited availability. Colleagues on this project "
                            "can see this.")},
            // The screen never hands it a coming absence, but drawn, it shows a calendar.
            {{K::workTravel, M::limited, false, {2027, 4, 3}}, "calendar",
             QStringLiteral("You're travelling for work from 3 Apr \u00B7 limited availability. Colleagues on this "
                            "project can see this.")},
        };
        for (const auto& c : cases) {
            app::AwaySelfBanner shown(c.note);
            QCOMPARE(shown.text()->text(), c.sentence);
            // A QLabel left on its default format guesses whether its text is rich text, so the
            // format is pinned and the sentence stays literal characters.
            QCOMPARE(shown.text()->textFormat(), Qt::PlainText);
            QCOMPARE(QString(shown.symbolName()), QString(c.symbol));
            QCOMPARE(shown.accessibleName(), c.sentence);
        }
    }

    void aLongSentenceWrapsAndTheBannerGrowsAtTheWidthItIsGiven() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        // With no margins the banner is exactly as wide as its host, so the checks can expect 900
        // and then 220.
        column->setContentsMargins(0, 0, 0, 0);
        auto* shown = new app::AwaySelfBanner({K::conference, M::limited, true, {2027, 5, 8}}, &host);
        column->addWidget(shown);
        // The stretch takes the spare height. Without it the layout could hand the banner the
        // host's full 400 pixels, and its height would say nothing about its lines.
        column->addStretch(1);
        host.resize(900, 400);
        host.show();
        QCoreApplication::processEvents();
        // Read after the events are processed, once the layout has been applied at 900 pixels. It
        // is the baseline that the narrow height is compared with.
        const int oneLine = shown->height();
        QCOMPARE(shown->width(), 900);
        host.resize(220, 400);
        QCoreApplication::processEvents();
        QCOMPARE(shown->width(), 220);
        QVERIFY2(shown->height() > oneLine, "the sentence wraps onto more lines");
        // QRect::bottom() is the last row inside the rectangle, so a label filling a banner 40
        // pixels high ends at 39. The strict comparison therefore means the text is not cut off
        // below.
        QVERIFY(shown->text()->geometry().bottom() < shown->height());
    }

    void theBlockingTabShowsItOnlyWhileTheViewerIsAwayTodayInASharedProject() {
        ScreenHarness h;
        // Queued before the screen is made so that its first refresh finds it. 27 February to 4
        // March surrounds the harness's 1 March, hence "until 4 Mar" further down.
        h.server->myLists.push_back(std::vector{declared({2027, 2, 27}, {2027, 3, 4})});
        auto screen = h.screen();
        // The screen's own refresh loaded the period under way; the first tab has no banner.
        QVERIFY(!banner(*screen));
        screen->chooseTab(MomentumTab::tasksYoureBlocking);
        h.settle();
        auto* shown = banner(*screen);
        QVERIFY(shown);
        QCOMPARE(shown->text()->text(),
                 QStringLiteral("You're on holiday until 4 Mar. Colleagues on this project can see this."));
        // Between the range picker and the tab's content.
        auto* empty = screen->tabContent()->findChild<QWidget*>("momentumEmptyCard");
        QVERIFY(empty);
        // The compared widgets may have different parents, so their own y values cannot be
        // compared. Mapping each origin into the tab's content puts them on one scale.
        const auto top = [&](QWidget* widget) { return widget->mapTo(screen->tabContent(), QPoint(0, 0)).y(); };
        QVERIFY(top(shown) < top(empty));
        QVERIFY(top(screen->tabContent()->findChild<QWidget*>("sectionHeader")) < top(shown));

        // Only a coming absence: a note, but no banner.
        h.reload({declared({2027, 3, 2}, {2027, 3, 4})});
        QVERIFY(h.store->timeAway().selfAwayNote().has_value());
        QVERIFY(!banner(*screen));
        // Away today again, then the project turns local: no banner there.
        h.reload({declared({2027, 3, 1}, {2027, 3, 1}, K::unavailable)});
        QVERIFY(banner(*screen));
        // The screen loads time away again for the local project: still away, no banner.
        h.server->myLists.push_back(std::vector{declared({2027, 3, 1}, {2027, 3, 1}, K::unavailable)});
        h.store->setSharedProjectBindings({});
        h.settle();
        // The note is still current here, so the missing banner can only come from the project
        // being local, not from lost time-away data.
        QVERIFY(h.store->timeAway().selfAwayNote().has_value() && h.store->timeAway().selfAwayNote()->isCurrent);
        QVERIFY(!banner(*screen));
    }
};

// The test class sits in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included at the end of this same file.
QTEST_MAIN(AwaySelfBannerTests)
#include "AwaySelfBannerTests.moc"
