/*
 * Lays out the work surface as a notice line over a row, with the board or the focus lists on the
 * left and the framed task inspector on the right. The display mode is settled in the constructor,
 * so beside the focus lists board_ stays null and the board-only steps test for it. The
 * constructor builds and wires the parts; the hand-backs are first given to their banner by
 * refresh(), which reads the stores anew. Defaults and reduced motion arrive later through setters
 * that both end in preferCelebrations().
 */
#include "app/screens/tasks/TasksScreen.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/notices/StoreErrorNotice.hpp"
#include "app/platform/QtAttachmentContentTypes.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/focus/FocusListsView.hpp"
#include "app/screens/tasks/inspector/QtFileChooser.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "core/models/board/DovedeCelebrationPreference.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::app {

// The shared board and the access store are held by reference, so both must outlive the screen.
TasksScreen::TasksScreen(const TasksScreenStores& stores, WorkspaceDisplayMode mode, QWidget* parent)
    : QWidget(parent), sharedBoard_(stores.sharedBoard), access_(stores.board.access), lastError_(stores.lastError) {
    setObjectName("workSurface");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    // A refused take, move or edit is said here, beside the card or inspector it came from,
    // not only in Settings.
    notice_ = new StoreErrorNotice(lastError_, QStringLiteral("workSurfaceNotice"), this);
    column->addWidget(notice_);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    column->addLayout(row, 1);
    if (mode == WorkspaceDisplayMode::board) {
        board_ = new TaskBoardView(stores.board, this);
        // The inspector answers the store's expanded-editor request.
        connect(board_, &TaskBoardView::expandItemRequested, this,
                [selection = &stores.board.selection](const WorkItemID& itemID) { selection->openTaskExpanded(itemID); });
        // inspector_ is still null here. The lambda captures the screen and reads the field when
        // the signal fires, after the constructor has made the inspector.
        connect(board_, &TaskBoardView::openItemRequested, this, [this](const WorkItemID&) { inspector_->focusColumn(); });
        preferCelebrations();
        row->addWidget(board_, 1);
    } else {
        row->addWidget(new FocusListsView(stores.focusLists(), this), 1);
    }

    auto* frame = new QFrame(this);
    frame->setObjectName("taskInspectorFrame");
    frame->setFixedWidth(360);
    // The selector names this one frame, since a bare QFrame rule would also draw the border on
    // nested labels, which are QFrames too. HexArgb keeps the alpha that the plain colour name
    // drops.
    frame->setStyleSheet(QString("QFrame#taskInspectorFrame { background: %1; border: 1px solid %2; border-radius: 24px; }")
                             .arg(Theme::color(DovedeColor::quiet, 0.9).name(QColor::HexArgb),
                                  Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(18, 18, 18, 18);
    // What the server did not take stays in view, with the user's text to copy, until
    // dismissed.
    handBacks_ = new SharedEditHandBackBanner(frame);
    handBacks_->setObjectName("sharedEditHandBackBanner");
    connect(handBacks_, &SharedEditHandBackBanner::dismissRequested, this,
            [this](qint64 handBackID) { sharedBoard_.dismissSharedEditHandBack(handBackID); });
    frameColumn->addWidget(handBacks_);
    inspector_ = new TaskInspectorBinding({stores.inspector, stores.mainQueue, stores.board.scheduler,
                                           std::make_shared<QtFileChooser>(), std::make_shared<QtAttachmentContentTypes>()},
                                          frame);
    frameColumn->addWidget(inspector_->column());
    if (board_ != nullptr) {
        // Once the board has its card: the board hears the store after the inspector.
        connect(inspector_, &TaskInspectorBinding::createdTaskTakesKeyboard, board_, [board = board_](const WorkItemID& itemID) {
            // Queued, the call waits until control is back in the event loop, when the board has
            // heard the store as well. With the board as its context, the call is dropped if the
            // board is deleted first.
            QMetaObject::invokeMethod(board, [board, itemID] { board->focusTask(itemID); }, Qt::QueuedConnection);
        });
    }
    row->addWidget(frame);
}

void TasksScreen::leave() { inspector_->leave(); }

void TasksScreen::refresh() {
    // What was typed in Varid Ez is told there alone.
    handBacks_->setNotices(SharedEditHandBackPresentation::workSurfaceNotices(
        sharedBoard_.sharedEditHandBacks(), access_.context().activeProjectID, access_.context().snapshot));
    notice_->refresh();
}

void TasksScreen::setUserDefaults(UserDefaultsStoring* defaults) {
    // The pointer is kept without ownership and the board's preference callback reads through it
    // later, so the defaults must outlive the board.
    defaults_ = defaults;
    preferCelebrations();
}

void TasksScreen::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    preferCelebrations();
}

void TasksScreen::preferCelebrations() {
    if (board_ == nullptr) return;
    // Reduced motion goes first because it needs no defaults: the board must learn of it even
    // while the return below skips the celebration preference.
    board_->setReduceMotion(reduceMotion_);
    if (defaults_ == nullptr) return;
    // The board gets a function, not a value, so each time it asks, the present setting is read
    // and a changed preference needs no new call here.
    board_->setCelebrationPreference(
        [defaults = defaults_] { return DovedeCelebrationPreference::isDoneClearEnabled(*defaults); });
}

}  // namespace dovede::app
