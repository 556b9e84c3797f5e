#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <variant>
#include <vector>

#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede::app_test_support {

// A store without a server client for the Projects pane and its sheets, its shared state
// written by the test, which also says who the viewer is and which workspaces have a local
// copy. The sheets the pane asks for open as the shell opens them: through the store's
// sheets, built here over the same stores (the shell's own rows are tested with the shell).
struct ProjectsPaneHarness {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::optional<UUID> viewer;
    std::set<UUID> localCopies;
    // Where a move's notice goes, as the window hands it to its Projects panes.
    QPointer<QWidget> window;
    std::vector<std::string> moveNotices;
    QPointer<app::ProjectLifecycleSheet> lifecycle;
    QPointer<app::CreateProjectSheet> create;

    // `people` are the open project's people (who never name a member).
    explicit ProjectsPaneHarness(std::optional<UUID> viewerID = std::nullopt,
                                 std::unordered_map<PersonID, Person> people = {})
        : viewer(viewerID) {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        configuration.snapshot.people = std::move(people);
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    ~ProjectsPaneHarness() {
        delete lifecycle.data();
        delete create.data();
    }

    static ProjectID localID(const UUID& workspaceID) { return ProjectID("shared." + workspaceID.lowercaseString()); }

    app::ProjectsPaneStores stores() {
        WorkspaceStore& s = *store;
        app::ProjectsPaneStores made{WorkspaceStoreNotifications(s),
                s.projects(),
                s.sharing(),
                s.teams(),
                s.connections(),
                s.tasks(),
                [&s]() -> const std::vector<SharedWorkspace>& { return s.sharedWorkspaces(); },
                [this] { return viewer; },
                [&s] { return s.isSharedWorkspaceWorking(); },
                [this](const UUID& id) -> std::optional<ProjectID> {
                    if (!localCopies.contains(id)) return std::nullopt;
                    return localID(id);
                },
                [&s] { return s.activeProjectID(); },
                [&s] { return s.projectionNow(); },
                [] { return std::string("en_US"); },
                {[&s] { return s.lastError(); }, [&s](std::optional<std::string> e) { s.setLastError(std::move(e)); }},
                [this](PresentedSheet sheet) { present(std::move(sheet)); }};
        made.scheduler = &scheduler;
        return made;
    }

private:
    // What the shell does with an asked-for sheet: a new ask replaces the sheet of its kind
    // that is open; the same ask again keeps it.
    void present(PresentedSheet sheet) {
        const auto shown = store->selection().presentedSheet(sheet.kind());
        store->selection().presentSheet(sheet);
        if (const auto* ask = std::get_if<PresentedSheet::ProjectLifecycle>(&sheet.content)) {
            if (lifecycle && shown == sheet) return;
            delete lifecycle.data();
            auto* made = new app::ProjectLifecycleSheet(stores(), ask->workspaceID, ask->action,
                                                        [this](std::string notice) {
                                                            moveNotices.push_back(notice);
                                                            if (window) app::ProjectsSettingsSection::showMoveNotice(*window, notice);
                                                        });
            made->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(made, &QDialog::finished, made,
                             [this] { store->selection().dismissSheet(SheetKind::projectLifecycle); });
            lifecycle = made;
            made->open();
            return;
        }
        if (create) return;
        auto* made = new app::CreateProjectSheet(stores());
        made->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(made, &QDialog::finished, made,
                         [this] { store->selection().dismissSheet(SheetKind::createProject); });
        create = made;
        made->open();
    }
};

}  // namespace dovede::app_test_support
