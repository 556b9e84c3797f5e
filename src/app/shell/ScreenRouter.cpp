#include "app/shell/ScreenRouter.hpp"

#include <QWidget>

#include <array>

#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/tasks/TasksScreen.hpp"

namespace dovede::app {

namespace {

template <WorkspaceDisplayMode mode>
QWidget* makeTasksScreen(const ScreenEnvironment& environment, QWidget* parent) {
    auto* screen = new TasksScreen(environment.store, mode, parent);
    screen->setUserDefaults(environment.defaults);
    screen->setReduceMotion(environment.reduceMotion);
    return screen;
}

QWidget* makeHeadsUpScreen(const ScreenEnvironment& environment, QWidget* parent) {
    return new HeadsUpView(environment.store, parent);
}

const std::array screenRoutes{
    ScreenRoute{"tasks board", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::board,
                &makeTasksScreen<WorkspaceDisplayMode::board>},
    ScreenRoute{"tasks focus lists", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::focusLists,
                &makeTasksScreen<WorkspaceDisplayMode::focusLists>},
    ScreenRoute{"heads-up", NavigationSection::headsUp, std::nullopt, std::nullopt, &makeHeadsUpScreen},
};

}  // namespace

bool ScreenRoute::serves(const ScreenPlace& place) const {
    return section == place.section && (!surface || *surface == place.surface) && (!mode || *mode == place.mode);
}

namespace ScreenRouter {

std::span<const ScreenRoute> routes() { return screenRoutes; }

const ScreenRoute* route(const ScreenPlace& place) {
    for (const auto& row : screenRoutes) {
        if (row.serves(place)) return &row;
    }
    return nullptr;
}

QWidget* makeScreen(const ScreenPlace& place, const ScreenEnvironment& environment, QWidget* parent) {
    if (const auto* row = route(place)) return row->make(environment, parent);
    auto* empty = new QWidget(parent);
    empty->setObjectName("sectionBody");
    return empty;
}

}  // namespace ScreenRouter

}  // namespace dovede::app
