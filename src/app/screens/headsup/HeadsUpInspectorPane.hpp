#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace dovede::app {

// What the inspector column shows for one selected item. It re-reads the store on
// `refresh`; a pane with a text editor shows the screen's text and reports edits.
class HeadsUpInspectorPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void refresh() {}
    virtual void setReason(const QString&) {}
    // Whether a press on one of the pane's controls counts now: none just took the place of
    // another under the pointer. Every control's handler asks before it acts.
    void setPressGate(std::function<bool()> gate) { pressGate_ = std::move(gate); }
    bool takesPress() const { return !pressGate_ || pressGate_(); }

Q_SIGNALS:
    void reasonEdited(const QString& reason);

private:
    std::function<bool()> pressGate_;
};

}  // namespace dovede::app
