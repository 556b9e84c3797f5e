#pragma once

#include <QWidget>

#include <string>

class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class EmptyStateView;

// What the inspector shows with nothing selected: the empty state and its "New task"
// button, which asks to open the composer.
class TaskInspectorEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit TaskInspectorEmptyView(QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& detail, const std::string& systemImage,
                  const QString& actionTitle);
    EmptyStateView* emptyState() const { return emptyState_; }
    QPushButton* actionButton() const { return action_; }

Q_SIGNALS:
    void newTaskRequested();

private:
    QVBoxLayout* column_;
    EmptyStateView* emptyState_ = nullptr;
    QPushButton* action_;
    QString title_;
    QString detail_;
    std::string systemImage_;
};

}  // namespace dovede::app
