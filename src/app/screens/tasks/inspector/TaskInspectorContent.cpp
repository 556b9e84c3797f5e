/*
 * Stacks the responsibility row, the form, the empty view and the read-only view in one column,
 * all built once in the constructor and kept for the widget's life. The show methods swap the last
 * three by visibility alone, so at most one of them is left on view. The row above is outside that
 * choice: no show method touches it.
 */
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"

#include <QVBoxLayout>

#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"
#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorEmptyView.hpp"

namespace dovede::app {

TaskInspectorContent::TaskInspectorContent(double summaryHeight, QWidget* parent, NetworkReachability* reachability)
    : QWidget(parent) {
    setObjectName("taskInspectorContent");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    responsibility_ = new CollectiveResponsibilityControl(this);
    column->addWidget(responsibility_);
    form_ = new TaskForm(summaryHeight, this, reachability);
    column->addWidget(form_);
    emptyView_ = new TaskInspectorEmptyView(this);
    column->addWidget(emptyView_);
    readOnly_ = new ReadOnlyTaskInspectorView(this);
    column->addWidget(readOnly_);
    // Takes the spare height, so whichever view is shown stays at the top; hidden widgets take no
    // room in the layout.
    column->addStretch(1);
    // Children made here would otherwise appear together with the parent, all three faces at once.
    showNothing();
}

void TaskInspectorContent::showForm(bool creating) {
    form_->setCreating(creating);
    form_->setVisible(true);
    emptyView_->setVisible(false);
    readOnly_->setVisible(false);
}

void TaskInspectorContent::showEmptyState(const QString& title, const QString& detail, const std::string& systemImage,
                                          const QString& actionTitle) {
    emptyView_->setTexts(title, detail, systemImage, actionTitle);
    emptyView_->setVisible(true);
    form_->setVisible(false);
    readOnly_->setVisible(false);
}

void TaskInspectorContent::showReadOnly(const ReadOnlyTaskInspectorContent& content) {
    readOnly_->setContent(content);
    readOnly_->setVisible(true);
    form_->setVisible(false);
    emptyView_->setVisible(false);
}

void TaskInspectorContent::showNothing() {
    form_->setVisible(false);
    emptyView_->setVisible(false);
    readOnly_->setVisible(false);
}

}  // namespace dovede::app
