/*
 * Filters key presses on a card and on the widgets found inside it at construction; a widget added
 * later is not watched. ReturnPress sees each event first, then Tab and Shift+Tab move the focus
 * through stops worked out anew at that moment. A key that a control leaves unhandled travels up
 * to the card and ends there.
 */
#include "app/screens/tour/TourCardKeys.hpp"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "app/kit/keys/ReturnPress.hpp"

namespace dovede::app {

TourCardKeys::TourCardKeys(QWidget* card, QPushButton* primary) : QObject(card), card_(card), primary_(primary) {
    card->installEventFilter(this);
    for (QWidget* inside : card->findChildren<QWidget*>()) inside->installEventFilter(this);
}

QList<QWidget*> TourCardKeys::stops() const {
    QList<QWidget*> stops;
    QWidget* at = card_;
    // The focus chain is a ring through the window, so one lap from the card back to itself is
    // enough; the ancestor test drops widgets outside the card.
    do {
        if (at != card_ && card_->isAncestorOf(at) && at->isVisible() && at->isEnabled() && at->focusProxy() == nullptr &&
            (at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            stops.append(at);
        }
        at = at->nextInFocusChain();
    } while (at != nullptr && at != card_);
    return stops;
}

void TourCardKeys::step(bool next) {
    const QList<QWidget*> controls = stops();
    if (controls.isEmpty()) return;
    const qsizetype at = controls.indexOf(card_->window()->focusWidget());
    const qsizetype count = controls.size();
    // Adding count - 1 steps back without a negative remainder: with 3 stops, back from 0 gives (0
    // + 2) % 3 = 2. When no stop has the focus (-1), Tab enters at the first and Shift+Tab at the
    // last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TourCardKeys::eventFilter(QObject* watched, QEvent* event) {
    if (ReturnPress::take(watched, event)) return true;
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plainTab = (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (key->key() == Qt::Key_Tab && plainTab && !(key->modifiers() & Qt::ShiftModifier)) {
        step(true);
        return true;
    }
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier)) {
        step(false);
        return true;
    }
    if (watched != card_) return false;
    // What the card's controls left reaches the card: Return presses the main button, and
    // the rest stops here.
    if (ReturnPress::isReturn(*key) && !key->isAutoRepeat() && primary_ && primary_->isVisible() && primary_->isEnabled()) {
        primary_->click();
    }
    // Qt offers a key press to the parent widget unless it is both handled and accepted, so
    // returning true alone would not stop it.
    key->accept();
    return true;
}

}  // namespace dovede::app
