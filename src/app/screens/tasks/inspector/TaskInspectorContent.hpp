#pragma once

#include <QWidget>

#include <string>

#include "core/models/inspector/ReadOnlyTaskInspectorContent.hpp"

namespace dovede::app {

class CollectiveResponsibilityControl;
class NetworkReachability;
class ReadOnlyTaskInspectorView;
class TaskForm;
class TaskInspectorEmptyView;

// The body of the inspector, the same in the column and in the expanded sheet: the take
// and release row above the task form or the read-only face, or the empty state. The inspector's mode decides
// which shows; the body only lays them out.
class TaskInspectorContent : public QWidget {
    Q_OBJECT
public:
    explicit TaskInspectorContent(double summaryHeight, QWidget* parent = nullptr,
                                  NetworkReachability* reachability = nullptr);

    // The task form, as the composer or as the editor of a saved task.
    void showForm(bool creating);
    void showEmptyState(const QString& title, const QString& detail, const std::string& systemImage,
                        const QString& actionTitle);
    // A task the viewer may not change, or one only followed on the viewer's board.
    void showReadOnly(const ReadOnlyTaskInspectorContent& content);
    // None of them.
    void showNothing();

    TaskForm* form() const { return form_; }
    CollectiveResponsibilityControl* responsibility() const { return responsibility_; }
    TaskInspectorEmptyView* emptyView() const { return emptyView_; }
    ReadOnlyTaskInspectorView* readOnlyView() const { return readOnly_; }

private:
    CollectiveResponsibilityControl* responsibility_;
    TaskForm* form_;
    TaskInspectorEmptyView* emptyView_;
    ReadOnlyTaskInspectorView* readOnly_;
};

}  // namespace dovede::app
