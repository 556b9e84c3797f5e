// The project switcher over the window.

#include "ScreenPictures.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/screens/switcher/NewProjectTileView.hpp"
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede::gallery {

// The project switcher over the window: browsing with a hovered card, the open project's
// card beside a selected one, the new-project form with a name and with the demo ticked,
// and a catalog with nothing to open.
bool saveProjectSwitcher(const QDir& folder) {
    // Opens the switcher through the window's own menu action, then lets the screen come to rest
    // before asking for the view. The answer can be null, so each caller checks it before going
    // on.
    const auto show = [](Screen& screen) -> app::ProjectSwitcherView* {
        auto& window = static_cast<app::MainWindow&>(screen.window());
        window.action(MenuCommand::switchProject)->trigger();
        screen.rest();
        return window.projectSwitcher();
    };
    // The key goes straight to the widget by sendEvent, which returns once it has been handled, so
    // the press needs no keyboard focus.
    const auto press = [](QWidget* target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
    };
    bool written = true;
    {
        const auto prepare = [](WorkspaceStore& store) {
            // Kept so that the last step can put the sample board back, whatever creating and
            // switching projects does to the store's snapshot.
            const auto board = store.snapshot();
            (void)store.projects().createProject("Kitchen renovation", false);
            // This result and the two others that are named get dereferenced below, so those
            // projects must be created successfully; the results cast to void are not needed
            // again.
            const auto shared = store.projects().createProject("Autumn launch", false);
            const auto personal = store.projects().createProject("Design reviews with a rather long name", false);
            (void)store.projects().createProject("Reading list", false);
            const auto open = store.projects().createProject("Studio website", false);
            const UUID studio = *UUID::parse("0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
            const UUID guild = *UUID::parse("1A5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
            store.setSharedProjectBindings(
                {SharedWorkspaceProjectBinding(*shared, studio, studio, "Northwind Studio", "Autumn launch",
                                               SharedWorkspaceRole::owner, 0, ProjectBoardMode::collective),
                 SharedWorkspaceProjectBinding(*personal, guild, guild, "Design Guild", "Design reviews",
                                               SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)});
            store.projects().switchProject(*open);
            // Opened in turn, hours apart, the open project last.
            auto listed = store.projects().list();
            // The open project comes first, since true > false, and the rest follow by name. The
            // name is compared only when neither or both sides are the open project, which keeps
            // the ordering strict.
            std::ranges::sort(listed, [&](const WorkspaceProject& a, const WorkspaceProject& b) {
                return (a.id == *open) > (b.id == *open) || ((a.id == *open) == (b.id == *open) && a.name < b.name);
            });
            for (std::size_t n = 0; n < listed.size(); ++n) {
                // The gaps widen with the square of the place: 5400 seconds is 1.5 hours, so the
                // first five fall 0, 1.5, 6, 13.5 and 24 hours before pictureTime.
                listed[n].lastOpenedAt = pictureTime.addingSeconds(-5400.0 * static_cast<double>(n * n));
            }
            // The sorting and the new times were made on a local copy, and reach the store only
            // here.
            store.setProjects(std::move(listed));
            store.setSnapshot(board);
        };
        Screen screen(pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime)), prepare);
        screen.rest();
        auto* switcher = show(screen);
        // Without a switcher nothing below can run, so the whole function fails here and the empty
        // catalog is not pictured either.
        if (!switcher) return false;
        const auto cards = switcher->cards();
        if (cards.size() > 2) {
            // A made-up enter event hovers the third card without moving the real pointer. With
            // fewer than three cards the picture is still taken, only without a hover.
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QCoreApplication::sendEvent(cards[2], &enter);
        }
        screen.rest();
        // The picture stands left of && so that it is taken even after an earlier one has failed;
        // the failure still carries through to the result.
        written = takePicture(folder, "switcher-browsing-hovered", screen.window()) && written;
        // Ends the hover, so that the next picture does not show it beside the selection.
        if (cards.size() > 2) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(cards[2], &leave);
        }
        press(switcher, Qt::Key_Right);
        screen.rest();
        written = takePicture(folder, "switcher-active-and-selected", screen.window()) && written;
        switcher->newProjectTile()->click();
        screen.rest();
        if (auto* field = switcher->findChild<QLineEdit*>("projectSwitcherName")) field->setText("Quarterly review");
        screen.rest();
        written = takePicture(folder, "switcher-new-project-form", screen.window()) && written;
        if (auto* demo = switcher->findChild<QCheckBox*>("projectSwitcherDemo")) demo->setChecked(true);
        screen.rest();
        written = takePicture(folder, "switcher-new-project-demo", screen.window()) && written;
    }
    {
        // A second screen of its own, built after the first has been destroyed at the end of its
        // block, so nothing of the projects above carries over.
        Screen empty{WorkspaceSnapshot{}};
        if (!show(empty)) return false;
        written = takePicture(folder, "switcher-no-projects", empty.window()) && written;
    }
    return written;
}

}  // namespace dovede::gallery
