#pragma once

#include <QPointer>
#include <QWidget>

namespace dovede::app {

// The ring around the control of a sheet that holds the keys. The kit dresses its buttons,
// check boxes and cards with style sheets, which draw no focus of their own, so without it
// a person moving by keyboard would not see where Return's neighbour Space would land. It
// stands beside the control (a sibling laid over it), so it scrolls and clips with it, and
// takes neither clicks nor the keys.
class SheetFocusRing final : public QWidget {
public:
    SheetFocusRing();

    // Rings `control`, or nothing when it is null.
    void follow(QWidget* control);
    QWidget* control() const { return control_.data(); }

    // Between the control's edge and the ring's.
    static constexpr int outset = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> control_;
    QMetaObject::Connection gone_;
};

}  // namespace dovede::app
