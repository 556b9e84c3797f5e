/*
 * Shows a task board over the sample workspace offscreen, with time under the test's control. The
 * constructor builds the store, lays the board over it, shows it and settles the layout, so a test
 * can look at it straight away. After that a test calls `advance`, which moves the scheduler that
 * also serves as the store's clock.
 */
#pragma once

#include <QCoreApplication>

#include <memory>

#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede::testing {

// The board over the sample workspace, on screen (offscreen), on the virtual scheduler,
// so its motion runs only as far as a test advances it; none with reduced motion.
struct ShownSampleBoard {
    // Members are destroyed in reverse order: the board, then the store it shows, and these three
    // last.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::TaskBoardView> board;

    explicit ShownSampleBoard(bool reduceMotion = false) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        // The clock captures this object, so it must keep its address while the store lives.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        board = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*store));
        board->setReduceMotion(reduceMotion);
        board->resize(1000, 900);
        board->show();
        settle();
    }

    // Delivers just the posted layout requests, for every receiver, without running other pending
    // events.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

    void advance(double seconds) {
        scheduler.advance(seconds, queue);
        settle();
    }
};

}  // namespace dovede::testing
