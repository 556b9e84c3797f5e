#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace dovede::app {

class NetworkReachability;
class TaskInspectorContent;

// The larger inspector, a window-modal sheet of exactly 760 by 720 points: a title and
// "Close" over the same body as the column (with a taller summary). It edits the same
// values as the column; closing it only closes it.
class ExpandedTaskEditorSheet : public QDialog {
    Q_OBJECT
public:
    explicit ExpandedTaskEditorSheet(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    void setTitle(const QString& title);
    QLabel* title() const { return title_; }
    QPushButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }
    TaskInspectorContent* content() const { return content_; }

    static constexpr int sheetWidth = 760;
    static constexpr int sheetHeight = 720;

private:
    QLabel* title_;
    QPushButton* close_;
    QScrollArea* scroll_;
    TaskInspectorContent* content_;
};

}  // namespace dovede::app
