#pragma once

#include <QString>
#include <QWidget>

namespace dovede::app {

// What the inspector column shows for one selected item. It re-reads the store on
// `refresh`; a pane with a text editor shows the screen's text and reports edits.
class HeadsUpInspectorPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void refresh() {}
    virtual void setReason(const QString&) {}

Q_SIGNALS:
    void reasonEdited(const QString& reason);
};

}  // namespace dovede::app
