/*
 * Keeps one button for good and puts an empty state above it that is replaced when its texts
 * change. There is no empty state until the first setTexts, so emptyState() is null before that.
 */
#include "app/screens/tasks/inspector/TaskInspectorEmptyView.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

TaskInspectorEmptyView::TaskInspectorEmptyView(QWidget* parent) : QWidget(parent) {
    setObjectName("taskInspectorEmptyView");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    action_ = new QPushButton(this);
    action_->setObjectName("newTaskButton");
    action_->setFont(Theme::font(13, QFont::DemiBold));
    InspectorButtons::dressProminent(action_);
    column_->addWidget(action_, 0, Qt::AlignLeft);
    connect(action_, &QPushButton::clicked, this, &TaskInspectorEmptyView::newTaskRequested);
}

void TaskInspectorEmptyView::setTexts(const QString& title, const QString& detail, const std::string& systemImage,
                                      const QString& actionTitle) {
    // Set ahead of the comparison below, which leaves the button's title out: a new action title
    // alone must still get through.
    action_->setText(actionTitle);
    action_->setAccessibleName(actionTitle);
    // The pointer is tested too, or a first call with empty texts would match the fresh members
    // and build no view.
    if (emptyState_ && title == title_ && detail == detail_ && systemImage == systemImage_) return;
    title_ = title;
    detail_ = detail;
    systemImage_ = systemImage;
    // The kit's empty state takes its texts once; a new pair of texts is a new view.
    if (emptyState_) {
        column_->removeWidget(emptyState_);
        emptyState_->deleteLater();
    }
    emptyState_ = new EmptyStateView(title, detail, systemImage, this);
    // Index 0 puts the view above the button, which the constructor added first.
    column_->insertWidget(0, emptyState_);
}

}  // namespace dovede::app
