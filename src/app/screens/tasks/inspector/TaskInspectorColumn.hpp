#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace dovede::app {

class ElidedTextLabel;
class NetworkReachability;
class TaskInspectorContent;

// The inspector column beside the board: its header (title, detail and the expand
// button) over the scrolling body. A title too long for the column wraps to a second line
// and ends there in an ellipsis. It shows the inspector's texts and reports the expand
// button; the body is the one the expanded sheet shows too.
class TaskInspectorColumn : public QWidget {
    Q_OBJECT
public:
    explicit TaskInspectorColumn(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    void setHeader(const QString& title, const QString& detail, const QString& expandTooltip);

    ElidedTextLabel* headerTitle() const { return title_; }
    QLabel* headerDetail() const { return detail_; }
    QToolButton* expandButton() const { return expand_; }
    QScrollArea* scrollArea() const { return scroll_; }
    TaskInspectorContent* content() const { return content_; }

Q_SIGNALS:
    void expandRequested();

private:
    ElidedTextLabel* title_;
    QLabel* detail_;
    QToolButton* expand_;
    QScrollArea* scroll_;
    TaskInspectorContent* content_;
};

}  // namespace dovede::app
