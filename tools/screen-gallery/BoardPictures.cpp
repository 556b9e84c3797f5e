// The task board: on smaller screens, with the keyboard's focus, with long titles, shared
// by a team, asking whether a task is unblocked, and clearing its Done lane.

#include "ScreenPictures.hpp"

#include <QTextStream>
#include <QToolButton>

#include <algorithm>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/models/blockers/UnblockingConfirmation.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::gallery {

namespace {

// The board on smaller screens: a 1280 by 800 screen's room for a window, and a
// window of 1400 by 860, where the lanes scroll sideways beside the inspector.
bool saveSmallScreens(const QDir& folder) {
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    sample.resize(QSize(1280, 773));
    bool written = takePicture(folder, "board-1280x800", sample.window());
    sample.resize(QSize(1400, 860));
    written = takePicture(folder, "board-1400x860", sample.window()) && written;
    // The keyboard on the board: focus on a card of In Progress, as Tab and the arrows
    // leave it.
    auto* board = sample.window().findChild<app::TaskBoardView*>();
    if (board != nullptr) {
        for (const auto& column : sample.store().board().boardColumns()) {
            if (column.id != WorkLane::inProgress || column.items().empty()) continue;
            sample.store().selection().selectItem(column.items().front().id);
            sample.settle();
            if (auto* card = board->card(column.items().front().id)) card->setFocus(Qt::TabFocusReason);
        }
        sample.settle();
        written = takePicture(folder, "board-keyboard-focus", sample.window()) && written;
    }
    return written;
}

// A title with a long unbroken word (a pasted address) and a very long title: both
// stay inside their lane.
bool saveLongTitles(const QDir& folder) {
    auto snapshot = SampleWorkspaceFactory::makeSnapshot(pictureTime);
    // Two cards at the top of Backlog.
    const std::vector<WorkItemID> backlog{WorkItemID("work.partner-api"), WorkItemID("work.packaging-decision")};
    if (snapshot.workItems.contains(backlog[0]) && snapshot.workItems.contains(backlog[1])) {
        snapshot.workItems.at(backlog[0]).title =
            "Check https://intranet.example.com/launch/2026/spring/retail-partners/shelf-plan-final-v7-approved.pdf";
        std::string longTitle;
        while (longTitle.size() < 5000) longTitle += "Gather every retailer's shelf plan and confirm the launch dates ";
        snapshot.workItems.at(backlog[1]).title = longTitle;
    }
    Screen sample(std::move(snapshot));
    sample.rest();
    return takePicture(folder, "board-long-titles", sample.window());
}

bool saveCollectiveBoard(const QDir& folder) {
    Screen team = collectiveBoard();
    team.settle();
    bool written = takePicture(folder, "board-collective", team.window());
    // Finishing a teammate's task is refused here, and the sentence stands above the board.
    auto& store = team.store();
    std::optional<WorkItemID> theirs;
    for (const auto& [id, item] : store.snapshot().workItems) {
        if (store.access().sharedTaskOwner(id) != std::optional<UUID>(teammateUser)) continue;
        if (!theirs || id.rawValue < theirs->rawValue) theirs = id;
    }
    if (theirs) store.editing().moveItem(*theirs, WorkLane::done);
    team.settle();
    return takePicture(folder, "board-collective-refusal", team.window()) && written;
}

// Two members of one name: the teammate's chips name her with her address, cut within
// their cards; the read-only inspector of one of her tasks names her so too.
bool saveToldApartBoard(const QDir& folder) {
    Screen team = collectiveBoardOfNamesakes();
    team.settle();
    bool written = takePicture(folder, "board-collective-told-apart", team.window());
    auto& store = team.store();
    std::optional<WorkItemID> theirs;
    for (const auto& [id, item] : store.snapshot().workItems) {
        if (store.access().sharedTaskOwner(id) != std::optional<UUID>(teammateUser)) continue;
        if (!theirs || id.rawValue < theirs->rawValue) theirs = id;
    }
    if (theirs) store.selection().selectItem(*theirs);
    team.settle();
    return takePicture(folder, "board-collective-told-apart-inspector", team.window()) && written;
}

// Work marked done that another task waited on: the question whether that task is
// unblocked now.
bool saveUnblockingQuestion(const QDir& folder) {
    bool written = true;
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    const auto& snapshot = sample.store().snapshot();
    if (!snapshot.blockers.empty()) {
        const WorkItemID blocked = snapshot.blockers.begin()->first;
        const auto finished = std::find_if(snapshot.workItems.begin(), snapshot.workItems.end(),
                                           [&](const auto& entry) { return !snapshot.blockers.contains(entry.first); });
        if (finished != snapshot.workItems.end() && snapshot.workItems.contains(blocked)) {
            sample.store().selection().setPendingUnblockingConfirmation(UnblockingConfirmation{
                finished->first, blocked, finished->second.title, snapshot.workItems.at(blocked).title});
        }
    }
    sample.settle();
    auto* main = sample.window().findChild<app::MainWorkspaceView*>();
    auto* question = main != nullptr ? main->unblockingConfirmation() : nullptr;
    if (question == nullptr) {
        QTextStream(stderr) << "No task waited on the work marked done\n";
        written = false;
    } else {
        written = takePictureOver(folder, "board-unblocking-question", sample.window(), *question) && written;
        question->reject();
    }
    return written;
}

// The Done lane's clear, caught while the confetti of the first cards still flies.
bool saveClearCelebration(const QDir& folder) {
    bool written = true;
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    auto* board = sample.window().findChild<app::TaskBoardView*>();
    auto* header = board != nullptr ? board->columnHeader(WorkLane::done) : nullptr;
    if (header == nullptr) {
        QTextStream(stderr) << "The board has no Done lane to clear\n";
        written = false;
    } else {
        // Done holds the work in progress too, so that the clear is caught half-way.
        for (const auto& column : sample.store().board().boardColumns()) {
            if (column.id != WorkLane::inProgress) continue;
            for (const auto& item : column.items()) sample.store().editing().moveItem(item.id, WorkLane::done);
        }
        sample.store().selection().cancelPendingUnblock();
        sample.settle();
        header->clearButton()->click();
        sample.advance(0.3);
        written = takePicture(folder, "board-clear-celebration", sample.window()) && written;
    }
    return written;
}

}  // namespace

bool saveBoard(const QDir& folder) {
    bool written = saveSmallScreens(folder);
    written = saveLongTitles(folder) && written;
    written = saveCollectiveBoard(folder) && written;
    written = saveToldApartBoard(folder) && written;
    written = saveUnblockingQuestion(folder) && written;
    written = saveClearCelebration(folder) && written;
    return written;
}

}  // namespace dovede::gallery
