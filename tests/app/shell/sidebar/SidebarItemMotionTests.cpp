/*
 * Checks how a sidebar row's hover and selection looks move over time, reading them as amounts
 * between 0 and 1. Pointer crossings and setRow start a change, and a virtual scheduler carries it
 * on when the test advances it, so each value is read at a chosen instant with no real waiting.
 * With a null scheduler the same calls must land on the end value at once.
 */
#include <QtTest>

#include <memory>

#include "app/kit/ScheduledAnimation.hpp"
#include "app/shell/sidebar/SidebarItem.hpp"
#include "core/projections/shell/SidebarPresentation.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/PointerCrossing.hpp"

using namespace dovede;

namespace sidebar_item_motion_tests {

// Both forms are the same second row and differ only in isSelected, so passing one after the other
// to setRow changes the selection and nothing else.
SidebarRow rowFor(bool selected) {
    auto rows = SidebarPresentation::rows(NavigationSection::work, [](NavigationSection) { return std::optional<std::int64_t>{}; });
    SidebarRow row = rows.at(1);
    row.isSelected = selected;
    return row;
}

using testing::pointerEnters;
using testing::pointerLeaves;


class SidebarItemMotionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEaseInOutCurveIsSlowAtBothEndsAndSymmetric() {
        struct Case {
            double t;
            double eased;
        };
        for (const Case& entry : {Case{-1, 0}, Case{0, 0}, Case{0.5, 0.5}, Case{1, 1}, Case{2, 1}}) {
            QCOMPARE(app::ScheduledAnimation::easeInOut(entry.t), entry.eased);
        }
        // Before half way the curve lies below the straight line; the mirrored sum, such as t =
        // 0.25 with 0.75 giving 1, then puts it equally far above afterwards.
        for (const double t : {0.1, 0.25, 0.4}) {
            QVERIFY(app::ScheduledAnimation::easeInOut(t) < t);
            QVERIFY(qFuzzyCompare(app::ScheduledAnimation::easeInOut(t) + app::ScheduledAnimation::easeInOut(1 - t), 1.0));
        }
    }

    void hoverAndSelectionEaseInAndOutOnTheScheduler() {
        VirtualScheduler scheduler;
        ManualMainQueue queue;
        app::SidebarItem item(rowFor(false));
        item.setScheduler(&scheduler);
        QCOMPARE(item.hoverAmount(), 0.0);

        pointerEnters(&item);
        QVERIFY(item.isHovered());
        QCOMPARE(item.hoverAmount(), 0.0);
        scheduler.advance(0.06, queue);
        QVERIFY(item.hoverAmount() > 0.2 && item.hoverAmount() < 0.8);
        // 0.06 + 0.08 makes 0.14 in all, by which the motion must have ended exactly at 1.
        scheduler.advance(0.08, queue);
        QCOMPARE(item.hoverAmount(), 1.0);

        // Leaving half way turns back from where the look stands, without a jump.
        pointerLeaves(&item);
        scheduler.advance(0.06, queue);
        const double halfGone = item.hoverAmount();
        QVERIFY(halfGone > 0.0 && halfGone < 1.0);
        pointerEnters(&item);
        QCOMPARE(item.hoverAmount(), halfGone);
        scheduler.advance(0.2, queue);
        QCOMPARE(item.hoverAmount(), 1.0);

        item.setRow(rowFor(true));
        QCOMPARE(item.selectionAmount(), 0.0);
        scheduler.advance(0.2, queue);
        QCOMPARE(item.selectionAmount(), 1.0);
    }

    void withReducedMotionTheLookChangesAtOnce() {
        app::SidebarItem item(rowFor(true));
        item.setScheduler(nullptr);
        QCOMPARE(item.selectionAmount(), 1.0);
        pointerEnters(&item);
        QCOMPARE(item.hoverAmount(), 1.0);
        pointerLeaves(&item);
        QCOMPARE(item.hoverAmount(), 0.0);
        item.setRow(rowFor(false));
        QCOMPARE(item.selectionAmount(), 0.0);
    }
};

}  // namespace sidebar_item_motion_tests

using sidebar_item_motion_tests::SidebarItemMotionTests;

QTEST_MAIN(SidebarItemMotionTests)
#include "SidebarItemMotionTests.moc"
