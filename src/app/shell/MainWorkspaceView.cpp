#include "app/shell/MainWorkspaceView.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/platform/QtAttachmentContentTypes.hpp"
#include "app/shell/SegmentedPicker.hpp"
#include "app/shell/ShellActions.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "app/views/board/MomentumBoardView.hpp"
#include "app/views/focus/FocusListsView.hpp"
#include "app/views/inspector/QtFileChooser.hpp"
#include "app/views/inspector/TaskInspectorBinding.hpp"
#include "app/views/inspector/TaskInspectorColumn.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/ShellPickerPresentation.hpp"
#include "core/projections/WorkspaceHeaderPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app {

MainWorkspaceView::MainWorkspaceView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      header_(new WorkspaceHeader(store, this)),
      surfaceControls_(new QWidget(this)),
      surfacePicker_(new SegmentedPicker({Theme::canvas(), Theme::color(DovedeColor::ink, 0.08), Theme::accent(),
                                          QColor(Qt::white), Theme::inkSoft(), 18, 18},
                                         surfaceControls_)),
      layout_(new QVBoxLayout(this)) {
    setObjectName("mainWorkspaceView");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(34);

    auto* headerBlock = new QVBoxLayout();
    headerBlock->setSpacing(12);
    headerBlock->addWidget(header_);
    surfaceControls_->setObjectName("taskSurfaceControls");
    auto* controlsRow = new QHBoxLayout(surfaceControls_);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(24);
    surfacePicker_->setObjectName("taskSurfacePicker");
    surfacePicker_->setAccessibleName(QString::fromStdString(ShellPickerPresentation::taskSurfacePickerAccessibleName()));
    controlsRow->addWidget(surfacePicker_);
    controlsRow->addStretch(1);
    headerBlock->addWidget(surfaceControls_);
    layout_->addLayout(headerBlock);

    connect(header_, &WorkspaceHeader::captureRequested, this, [this] { store_.openTaskCreator(WorkLane::backlog); });
    connect(surfacePicker_, &SegmentedPicker::segmentClicked, this, [this](int index) {
        ShellActions::showTaskSurface(store_, index == 0 ? TaskSurfaceKind::tasks : TaskSurfaceKind::agents);
    });
    refresh();
}

void MainWorkspaceView::refresh() {
    header_->refresh();
    const auto content = WorkspaceHeaderPresentation::content(store_.selectedNavigation(), store_.taskSurfaceKind());
    std::vector<SegmentedPicker::Segment> segments;
    for (const auto& segment :
         ShellPickerPresentation::taskSurfaceSegments(store_.taskSurfaceKind(), store_.isCreatingTask())) {
        segments.push_back({QString::fromStdString(segment.label), segment.selected, segment.enabled,
                            QString::fromStdString(segment.helpText)});
    }
    surfacePicker_->setSegments(segments, "taskSurfaceSegment");
    surfaceControls_->setVisible(content.showsTaskSurfaceControls);
    rebuildBody();
}

TaskInspectorBinding* MainWorkspaceView::inspector() const { return inspector_.data(); }

QWidget* MainWorkspaceView::workSurface(bool showsBoard) {
    auto* surface = new QWidget(this);
    surface->setObjectName("workSurface");
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(16);
    QWidget* work = showsBoard ? static_cast<QWidget*>(new MomentumBoardView(store_, surface))
                               : static_cast<QWidget*>(new FocusListsView(store_, surface));
    row->addWidget(work, 1);

    auto* frame = new QFrame(surface);
    frame->setObjectName("taskInspectorFrame");
    frame->setFixedWidth(360);
    frame->setStyleSheet(QString("QFrame#taskInspectorFrame { background: %1; border: 1px solid %2; border-radius: 24px; }")
                             .arg(Theme::color(DovedeColor::quiet, 0.9).name(QColor::HexArgb),
                                  Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(18, 18, 18, 18);
    // The inspector lives as long as this surface: leaving the screen settles its saves.
    const auto& runtime = store_.runtime();
    inspector_ = new TaskInspectorBinding({store_, runtime.mainQueue, runtime.scheduler, std::make_shared<QtFileChooser>(),
                                           std::make_shared<QtAttachmentContentTypes>()},
                                          frame);
    frameColumn->addWidget(inspector_->column());
    row->addWidget(frame);
    return surface;
}

void MainWorkspaceView::rebuildBody() {
    // Each section's screen is built afresh when the section is shown, so its own view
    // state starts over; the store's state stays.
    const bool showsTasks = store_.selectedNavigation() == NavigationSection::work &&
                            store_.taskSurfaceKind() == TaskSurfaceKind::tasks;
    const bool showsBoard = showsTasks && store_.displayMode() == WorkspaceDisplayMode::board;
    const bool showsFocusLists = showsTasks && store_.displayMode() == WorkspaceDisplayMode::focusLists;
    const int key = (static_cast<int>(store_.selectedNavigation()) * 2 + static_cast<int>(store_.taskSurfaceKind())) * 2 +
                    static_cast<int>(store_.displayMode());
    if (key == bodyKey_ && body_ != nullptr) {
        return;
    }
    bodyKey_ = key;
    delete body_;
    if (showsBoard || showsFocusLists) {
        body_ = workSurface(showsBoard);
    } else {
        // The other screens come with their own work; until then the pane keeps their
        // place with a quiet, empty body under the real header.
        body_ = new QWidget(this);
        body_->setObjectName("sectionBody");
    }
    layout_->addWidget(body_, 1);
}

}  // namespace dovede::app
