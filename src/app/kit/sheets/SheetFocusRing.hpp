#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace dovede::app {

// The ring around the control of a sheet that holds the keys. The kit dresses its buttons,
// check boxes and cards with style sheets, which draw no focus of their own, so without it
// a person moving by keyboard would not see where Return's neighbour Space would land. It
// is laid over the control from the nearest widget that clips the control's neighbourhood
// (the sheet, or what a scrolling frame inside it scrolls), not from the control's own
// parent: a row or column that holds buttons edge to edge would cut the ring where the
// buttons meet its edge. So it scrolls and clips with the content, stays whole within that
// widget (drawn closer to the control on a side with no room), and takes neither clicks nor
// the keys.
class SheetFocusRing final : public QWidget {
public:
    SheetFocusRing();

    // Rings `control`, or nothing when it is null. `root` is the sheet the control is in:
    // the ring is never laid out beyond it.
    void follow(QWidget* control, QWidget* root = nullptr);
    QWidget* control() const { return control_.data(); }

    // Between the control's edge and the ring's, where there is room.
    static constexpr int outset = 3;

    // The widget the ring over `control` is laid out in, within `root`.
    static QWidget* frameFor(QWidget* control, QWidget* root);

    // Rings `control` whenever it holds the keys, outside a sheet too: for a control filled
    // with a colour a ring drawn on its own edge cannot stand out from, inside and out.
    static void whileFocused(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void unwatch();

    QPointer<QWidget> control_;
    // The control and its parents up to the ring's own: a move of any of them moves the control.
    QList<QPointer<QWidget>> watched_;
    QMetaObject::Connection gone_;
};

}  // namespace dovede::app
