#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace dovede::app {

// The keyboard on a tour card. Return and Space press the button that holds the keys,
// whichever it is; Return on the card itself presses its main button. Tab and Shift+Tab go
// round the card's own buttons, never on to a control dimmed under the scrim, and no key
// typed on the card goes on to the window behind it (a Space there would press whatever
// control the window's tab order reaches). The window's shortcuts still answer.
class TourCardKeys final : public QObject {
public:
    // Watches `card` and every control in it; `primary` may be none.
    TourCardKeys(QWidget* card, QPushButton* primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The card's controls that Tab stops on, in the window's tab order.
    QList<QWidget*> stops() const;
    void step(bool next);

    QWidget* card_;
    QPointer<QPushButton> primary_;
};

}  // namespace dovede::app
