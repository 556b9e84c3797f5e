// Renders the application's screens from prepared stores into PNG files, so the whole
// window can be looked at without a display: dovede-screen-gallery OUTPUT_FOLDER.

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <memory>

#include "app/platform/Symbols.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/services/NullSoftwareUpdater.hpp"
#include "core/stores/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/InlineBackgroundExecutor.hpp"
#include "core/support/ManualMainQueue.hpp"
#include "core/support/VirtualScheduler.hpp"

using namespace dovede;

namespace {

// A fixed moment, so that relative dates in the pictures do not change from run to run.
const Instant pictureTime = Instant::fromUnixSeconds(std::int64_t{1'796'000'000});

// One window over an in-memory store holding `snapshot`, as the application builds it.
class Screen {
public:
    explicit Screen(WorkspaceSnapshot snapshot) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = std::move(snapshot);
        configuration.clock = [] { return pictureTime; };
        store_ = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue_, scheduler_, executor_},
                                                  std::move(configuration));
        window_ = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store_, updates_, quitDeferral_, [] {}});
        window_->resize(1280, 820);
        window_->show();
        QApplication::processEvents();
    }

    QWidget& window() { return *window_; }

private:
    ManualMainQueue queue_;
    VirtualScheduler scheduler_;
    InlineBackgroundExecutor executor_;
    AppUpdateController updates_{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral_{scheduler_};
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<app::MainWindow> window_;
};

bool save(const QDir& folder, const QString& name, QWidget& widget) {
    const QString path = folder.filePath(name + ".png");
    if (!widget.grab().save(path)) {
        QTextStream(stderr) << "Could not write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: dovede-screen-gallery OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "Could not create " << folder.path() << "\n";
        return 1;
    }
    app::Symbols::installTheme();

    bool written = true;
    {
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        written = save(folder, "main-window-sample", sample.window()) && written;
    }
    {
        Screen empty{WorkspaceSnapshot{}};
        written = save(folder, "main-window-empty", empty.window()) && written;
    }
    return written ? 0 : 1;
}
