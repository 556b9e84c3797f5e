// The "Start Here" tour over the window.

#include "ScreenPictures.hpp"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"
#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::gallery {

// The "Start Here" tour over the window: the welcome card, the coach steps with their
// spotlight (the sidebar row, the Varid Ez inspector and its button, the task creator's
// title as it waits for typing and once typed, its relationships, the board), the
// closing card and the sheet that names the first project.
bool saveTour(const QDir& folder) {
    const ProjectID introduction("project.start-here");
    auto configuration = pictureConfiguration({});
    WorkspaceProject project{introduction, "Start Here", pictureTime, pictureTime, pictureTime};
    project.introductionVersion = 1;
    configuration.projectCatalog = WorkspaceProjectCatalog{{project}, introduction};
    Screen screen(std::move(configuration), [](WorkspaceStore& store) {
        store.introduction().seedIntroductionIfNeeded(
            AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime});
    });
    screen.rest();
    auto* tour = qobject_cast<app::MainWindow*>(&screen.window())->content()->tour();
    const auto pressPrimary = [&] {
        auto* overlay = tour->overlay();
        if (overlay == nullptr || overlay->card() == nullptr) return;
        if (auto* button = overlay->card()->findChild<QPushButton*>("coachPrimary")) button->click();
        if (auto* button = overlay->card()->findChild<QPushButton*>("welcomePrimary")) button->click();
        // The next screen marks its controls as it is built; the tour points at them a turn later.
        screen.rest();
        screen.rest();
    };
    bool written = takePicture(folder, "tour-welcome", screen.window());
    pressPrimary();
    pressPrimary();
    written = takePicture(folder, "tour-step-sidebar", screen.window()) && written;
    // The guide hidden: its show control stands in the header row, beside "+ Task".
    if (auto* overlay = tour->overlay(); overlay != nullptr && overlay->card() != nullptr) {
        if (auto* hide = overlay->card()->findChild<QToolButton*>("coachHideGuide")) hide->click();
        screen.rest();
        written = takePicture(folder, "tour-guide-hidden", screen.window()) && written;
        tour->showGuideButton()->click();
        screen.rest();
    }
    pressPrimary();
    written = takePicture(folder, "tour-step-inspector", screen.window()) && written;

    pressPrimary();
    written = takePicture(folder, "tour-step-request-actions", screen.window()) && written;

    // The person's own task, made from the request and linked to it, puts the board on.
    // "Create a task to unblock" opens the creator, whose title the tour asks for first:
    // the keyboard waits in the field, then the typed title brings the next button.
    const auto clickShown = [&](const char* name) {
        for (auto* button : screen.window().findChildren<QPushButton*>(name)) {
            if (!button->isVisible()) continue;
            button->click();
            return true;
        }
        return false;
    };
    if (!clickShown("headsUpCreateUnblockingTask")) {
        const WorkItemID story("work.introduction.send-to-print");
        screen.store().selection().openTaskCreatorToUnblock(story, WorkLane::backlog);
    }
    screen.rest();
    screen.rest();
    written = takePicture(folder, "tour-step-typing", screen.window()) && written;
    for (auto* field : screen.window().findChildren<QLineEdit*>("taskTitleField")) {
        if (!field->isVisible()) continue;
        field->setText("Approve final business card details");
        Q_EMIT field->textEdited(field->text());
        break;
    }
    screen.rest();
    screen.rest();
    written = takePicture(folder, "tour-step-typing-title", screen.window()) && written;
    pressPrimary();
    written = takePicture(folder, "tour-step-relationships", screen.window()) && written;
    pressPrimary();
    clickShown("createTaskButton");
    screen.rest();
    screen.store().selection().setSelectedNavigation(NavigationSection::work);
    screen.rest();
    written = takePicture(folder, "tour-step-board", screen.window()) && written;

    // The task moved to Done: the question whether that clears the request's blocker
    // stands over the board, the Done lane's "Drop to delete" whole beside it.
    for (const auto& [id, item] : screen.store().snapshot().workItems) {
        if (item.title == "Approve final business card details") {
            screen.store().editing().moveItem(id, WorkLane::done);
            break;
        }
    }
    screen.rest();
    screen.rest();
    written = takePicture(folder, "tour-step-done", screen.window()) && written;
    clickShown("unblockingNotYetButton");
    screen.rest();

    screen.store().editing().clearBlocker(WorkItemID("work.introduction.send-to-print"));
    screen.rest();
    written = takePicture(folder, "tour-closing", screen.window()) && written;
    pressPrimary();
    if (auto* sheet = tour->nameSheet()) {
        sheet->nameField()->setText("Launch plan");
        screen.settle();
        written = takePictureOver(folder, "tour-name-sheet", screen.window(), *sheet) && written;
        sheet->reject();
    }
    return written;
}

}  // namespace dovede::gallery
