#pragma once

#include <QAbstractButton>

namespace dovede::app {

// A switch at the small control size: a capsule track, the accent when on and a faint ink
// wash when off, with a white knob at the end it points to; faded while disabled. It is a
// checkable button, so a click, Space and the accessibility toggle all flip it.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dovede::app
