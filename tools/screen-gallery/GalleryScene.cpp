// The window over a prepared store that most scenes picture.

#include "GalleryScene.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>

#include "GalleryPictures.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::gallery {

// Builds the windows that scenes take pictures of. A configuration is filled first, a store is
// made from it, an optional callback alters that store, and only then is the window built on it
// and shown. The shared boards go the same way: the project, the signed-in session and the members
// sit in the configuration, and the callback deals out the tasks. Once a scene changes the store,
// it calls settle, advance or rest before it takes a picture, because the queue and the scheduler
// move only by hand.
WorkspaceStore::Configuration pictureConfiguration(WorkspaceSnapshot snapshot) {
    WorkspaceStore::Configuration configuration;
    configuration.snapshot = std::move(snapshot);
    // The clock is a constant: advancing the scheduler plays timers, but the store still reads
    // pictureTime from it, so ages in the pictures stay the same.
    configuration.clock = [] { return pictureTime; };
    return configuration;
}

Screen::Screen(WorkspaceSnapshot snapshot) : Screen(pictureConfiguration(std::move(snapshot)), {}) {}

Screen::Screen(WorkspaceStore::Configuration configuration, const std::function<void(WorkspaceStore&)>& prepare) {
    store_ = std::make_unique<WorkspaceStore>(runtime_.storeRuntime(), std::move(configuration));
    // The snapshot constructor passes an empty function, and calling an empty std::function
    // throws, hence the test.
    if (prepare) prepare(*store_);
    window_ = std::make_unique<app::MainWindow>(
        app::MainWindow::Services{*store_, runtime_.updates, runtime_.quitDeferral, [] {}});
    // The size is read once, before the first show, so a later setWindowSize reaches only screens
    // built after it.
    window_->resize(windowSize());
    window_->show();
    QApplication::processEvents();
}

// Defaulted here because the header only forward-declares MainWindow, and unique_ptr needs the
// complete type to delete it. Members go in reverse order of declaration: the window, then the
// store it was given, then the runtime under both. Keep the fields in that order.
Screen::~Screen() = default;

QWidget& Screen::window() { return *window_; }

void Screen::resize(QSize size) {
    window_->resize(size);
    settle();
    rest();
}

void Screen::settle() {
    // The queue runs first, since its work can change widgets and so post Qt events, which the
    // next line then delivers.
    runtime_.queue.runUntilIdle();
    QApplication::processEvents();
}

void Screen::advance(double seconds) {
    runtime_.scheduler.advance(seconds, runtime_.queue);
    settle();
}

WorkspaceStore::Configuration sharedProjectConfiguration(const ProjectID& project, const std::string& name,
                                                         ProjectBoardMode mode) {
    auto configuration = pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    configuration.projectCatalog = WorkspaceProjectCatalog{
        {WorkspaceProject{project, name, pictureTime, pictureTime, pictureTime, std::nullopt, std::nullopt, std::nullopt}},
        project};
    configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
        project, teamWorkspace, teamWorkspace, "Launch team", name, SharedWorkspaceRole::member, 0, mode)};
    // The session's user is viewerUser, the same identifier that the member list and the claims
    // below use, which is what makes those tasks the signed-in person's own.
    configuration.loadedSession =
        AuthSession{AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime}, AuthTokens{"a", "r"}};
    return configuration;
}

namespace {

// The sample's tasks on a collective board of the viewer and one teammate, as given.
Screen collectiveBoardOf(SharedWorkspaceMember viewer, SharedWorkspaceMember teammate) {
    auto configuration =
        sharedProjectConfiguration(ProjectID("project.team"), "Team launch", ProjectBoardMode::collective);
    configuration.sharedWorkspaces = {SharedWorkspace{teamWorkspace,
                                                      "Launch team",
                                                      ownerUser,
                                                      SharedWorkspaceRole::member,
                                                      pictureTime,
                                                      pictureTime,
                                                      {std::move(viewer), std::move(teammate)},
                                                      {},
                                                      {},
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt}};
    // Screen can be neither copied nor moved (unique_ptr members, a declared destructor), so it
    // has to be returned as a temporary built in place; a named local would not compile.
    return Screen(std::move(configuration), [](WorkspaceStore& store) {
        TaskResponsibilityState state;
        // In the order of their identifiers, so that the same tasks are each one's in every run.
        std::vector<std::pair<WorkItemID, WorkStatus>> tasks;
        for (const auto& [id, item] : store.snapshot().workItems) tasks.emplace_back(id, item.status);
        std::ranges::sort(tasks, {}, &std::pair<WorkItemID, WorkStatus>::first);
        int index = 0;
        // With five tasks, indexes 0 to 4 give viewer, teammate, free, viewer, teammate. Each
        // keeps the status it has in the snapshot.
        for (const auto& [id, status] : tasks) {
            // Every third task is the viewer's, every third a teammate's, the rest free.
            const auto holder = index % 3 == 0 ? TaskResponsibility::claimed(viewerUser)
                                : index % 3 == 1 ? TaskResponsibility::claimed(teammateUser)
                                                 : TaskResponsibility::unclaimed();
            state.lifecycles.emplace(id, TaskResponsibilityState::Lifecycle::active(holder, status));
            ++index;
        }
        state.didLoadWorkspace = true;
        store.sharedBoard().setSharedTaskResponsibilityState(std::move(state));
    });
}

SharedWorkspaceMember member(const UUID& user, std::string email, std::string name, std::string personID) {
    return SharedWorkspaceMember{user, user, std::move(email), std::move(name), SharedWorkspaceRole::member,
                                 PersonID(std::move(personID)), pictureTime};
}

}  // namespace

Screen collectiveBoard() {
    return collectiveBoardOf(member(viewerUser, "ann@example.com", "Ann", "person.ann"),
                             member(teammateUser, "mira@example.com", "Mira", "person.mira"));
}

Screen collectiveBoardOfNamesakes(std::string teammateEmail) {
    // Only the names are equal; the user and person identifiers differ. The heads-up scenes add
    // people to the snapshot under these same person identifiers.
    return collectiveBoardOf(member(viewerUser, "ann@example.com", "Ann Rivera", "person.ann"),
                             member(teammateUser, std::move(teammateEmail), "Ann Rivera", "person.bob"));
}

}  // namespace dovede::gallery
