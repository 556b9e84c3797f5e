#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

#include "app/kit/DovedeField.hpp"
#include "app/kit/SignalGlyphView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/text/ShownText.hpp"

using namespace dovede;

namespace long_title_tests {

// The window over the sample workspace where the first Backlog task and a task with
// signal glyphs carry the given titles.
struct Window : app_test_support::SampleMainWindow {
    WorkItemID titled;
    WorkItemID blocked;

    explicit Window(const std::string& title, const std::string& blockedTitle = "Blocked") {
        for (const auto& column : store->board().boardColumns()) {
            if (column.id == WorkLane::backlog && !column.items().empty()) titled = column.items().front().id;
            // A card with signal glyphs: the blocked ones carry their age.
            for (const auto& item : column.items()) {
                if (!item.signals.empty() && item.id != titled && blocked.rawValue.empty()) blocked = item.id;
            }
        }
        // Renamed as a person would, through the editor's road.
        const auto rename = [this](const WorkItemID& itemID, const std::string& text) {
            store->editing().updateWorkItemCore(itemID, text, store->snapshot().workItems.at(itemID).summary.str());
        };
        rename(titled, title);
        rename(blocked, blockedTitle);
        open(QSize(1600, 1000), false);
    }

    app::TaskBoardView* board() const { return window->findChild<app::TaskBoardView*>(); }
    WorkLane laneOf(const WorkItemID& itemID) const {
        for (const auto& column : store->board().boardColumns()) {
            for (const auto& item : column.items()) {
                if (item.id == itemID) return column.id;
            }
        }
        return WorkLane::backlog;
    }
    // Every card of a lane lies inside the lane's view.
    void expectCardsInsideTheirLane(WorkLane lane) const {
        auto* items = board()->columnItems(lane);
        QWidget* viewport = items->parentWidget();
        QVERIFY(viewport != nullptr);
        QVERIFY2(items->width() <= viewport->width(), "the lane's list is wider than its view");
        for (auto* card : items->findChildren<app::TaskCardView*>()) {
            if (!card->isVisible()) continue;
            const QRect inLane(card->mapTo(viewport, QPoint(0, 0)), card->size());
            QVERIFY2(inLane.left() >= 0 && inLane.right() < viewport->width(), qPrintable(card->accessibleName().left(40)));
        }
    }
};

class LongTitleTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A pasted address or markup without a break point wraps inside the card instead of
    // widening every card of its lane; hovering a blocked card's glyph does not widen it.
    void aLongUnbrokenWordStaysInsideItsLane() {
        Window shown(std::string(200, 'x'), "Waiting on https://example.com/" + std::string(120, 'a'));
        shown.expectCardsInsideTheirLane(WorkLane::backlog);
        auto* card = shown.board()->card(shown.titled);
        QVERIFY(card != nullptr);
        auto* title = card->findChild<app::WrappingLabel*>("taskCardTitle");
        QVERIFY(title != nullptr);
        QVERIFY(title->visibleLines().size() > 1);
        for (const auto& line : title->visibleLines()) QVERIFY(title->fontMetrics().horizontalAdvance(line) <= title->width());

        const WorkLane blockedLane = shown.laneOf(shown.blocked);
        auto* blocked = shown.board()->card(shown.blocked);
        QVERIFY(blocked != nullptr);
        const int width = blocked->width();
        for (auto* glyph : blocked->findChildren<app::SignalGlyphView*>()) {
            glyph->setHovering(true);
            shown.settle();
            QCOMPARE(blocked->width(), width);
            shown.expectCardsInsideTheirLane(blockedLane);
            glyph->setHovering(false);
        }
    }

    // A very long title shows a few lines of its start on its card, ending in an ellipsis;
    // the tooltip shows a bounded start too, and the inspector holds all of it.
    void aLongTitleIsElidedOnItsCardAndWholeElsewhere() {
        std::string title;
        while (title.size() < 5000) title += "launch checklist item " + std::to_string(title.size()) + " ";
        title.resize(5000);
        Window shown(title);
        auto* card = shown.board()->card(shown.titled);
        QVERIFY(card != nullptr);
        auto* label = card->findChild<app::WrappingLabel*>("taskCardTitle");
        QVERIFY(label->isElided());
        QVERIFY(label->visibleLines().size() <= 4);
        QVERIFY(label->visibleLines().back().endsWith(QChar(0x2026)));
        QVERIFY(card->height() < 12 * label->fontMetrics().lineSpacing());
        QVERIFY(card->toolTip().contains(QString::fromStdString(title.substr(0, 40))));
        QVERIFY(card->toolTip().size() < 1'000);
        // The card is handed only the title's start: a page-long title is never laid out whole.
        QCOMPARE(label->text().toStdString(), ShownText::elided(title));
        QCOMPARE(card->accessibleName().toStdString(), ShownText::elided(title));

        shown.store->selection().selectItem(shown.titled);
        shown.settle();
        auto* inspector = shown.window->findChild<app::MainWorkspaceView*>()->inspector();
        QCOMPARE(inspector->column()->content()->form()->titleField()->text().toStdString(), title);

        // A short title shows whole, without a tooltip.
        auto* other = shown.board()->card(shown.blocked);
        QVERIFY(!other->findChild<app::WrappingLabel*>("taskCardTitle")->isElided());
        QVERIFY(other->toolTip().isEmpty());
    }
};

}  // namespace long_title_tests

using long_title_tests::LongTitleTests;

QTEST_MAIN(LongTitleTests)
#include "LongTitleTests.moc"
