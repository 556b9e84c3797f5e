#include "app/shell/ScreenStores.hpp"

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"

namespace dovede::app::ScreenStores {

HeadsUpStores headsUp(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store),
            store.headsUp(),
            store.selection(),
            store.access(),
            store.board(),
            store.assumptions(),
            store.editing(),
            store.projects(),
            store.attachments(),
            store.sync(),
            projectionClock(store),
            lastError(store)};
}

SyncStatusPanel::Stores syncStatus(WorkspaceStore& store) {
    return {store.sync(), store.access(), store.tasks(), projectionClock(store)};
}

TeamsPaneStores teams(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.teams(), store.sync(), store.access(), store.tasks(),
            [&store] { return store.projectionLocale(); }};
}

TaskBoardView::Stores taskBoard(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.board(),  store.selection(),
            store.editing(),                    store.deletion(), store.access(),
            store.account(),                    store.sync(),   store.scheduler()};
}

TaskInspectorBinding::Stores taskInspector(WorkspaceStore& store) {
    return {TaskInspectorWorkspaceStore::storesOf(store), store.projects(), store.attachments(), store.sync(),
            lastError(store)};
}

AgentBoardStores agentBoard(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.agents(), store.selection(), store.tasks(),
            [&store] { return store.activeProjectID(); }, [&store] { return store.projectionLocale(); }};
}

ConnectionsPaneStores connections(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store),
            store.connections(),
            store.tasks(),
            [&store] { return store.account().loadedSession().has_value(); },
            [&store] { return store.projectionNow(); },
            [&store]() -> const TimeZone& { return store.projectionTimeZone(); },
            [&store] { return store.projectionLocale(); }};
}

TasksScreen::Stores tasks(WorkspaceStore& store) {
    return {taskBoard(store), taskInspector(store), store.runtime().mainQueue, store.account()};
}

ProjectionClock projectionClock(const WorkspaceStore& store) {
    return [&store] { return store.projectionNow(); };
}

StoreLastError lastError(WorkspaceStore& store) {
    return {[&store] { return store.lastError(); },
            [&store](std::optional<std::string> sentence) { store.setLastError(std::move(sentence)); }};
}

}  // namespace dovede::app::ScreenStores
