#pragma once

#include <QCoreApplication>
#include <QSize>

#include <functional>
#include <memory>

#include "app/shell/MainWindow.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede::app_test_support {

// The main window over the sample workspace, held in memory, on a manual queue and a
// virtual clock. The store exists from construction, so a test can change the workspace
// before `open` shows the window.
struct SampleMainWindow {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::unique_ptr<app::MainWindow> window;

    // `prepare` may change the configuration (its snapshot, catalog, session) first.
    explicit SampleMainWindow(const std::function<void(WorkspaceStore::Configuration&)>& prepare = {}) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        configuration.clock = [this] { return scheduler.now(); };
        if (prepare) prepare(configuration);
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    // Makes the window at the given size without showing it.
    void build(QSize size) {
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store, updates, quitDeferral, [] {}});
        window->resize(size);
    }

    // Shows the window at the given size, active unless told otherwise, and lets it settle.
    void open(QSize size, bool activate = true) {
        build(size);
        window->show();
        if (activate) window->activateWindow();
        settle();
    }

    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

}  // namespace dovede::app_test_support
