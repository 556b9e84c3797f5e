#pragma once

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// Return and Enter on a button press that button, as Space does, whatever the button does:
// on Cancel they cancel, on a leave or delete button they leave or delete. The ring the
// keyboard wears is where both keys land. Only a check box or a radio button lets Return
// go on to the form's default, as a field does, since Space there only ticks.
namespace dovede::app::ReturnPress {

// Return or Enter (the keypad's included), with no modifier but the keypad's.
bool isReturn(const QKeyEvent& event);

// The button Return presses when `widget` holds the keys: a push button, a tool button or
// a card made of a button, shown and enabled; none for anything else, a check box or a
// radio button included.
QAbstractButton* buttonOf(QObject* widget);

// Answers Return on a button that holds the keys, before any shortcut of the window claims
// the key: `event` is what `watched` is about to receive. True when the event was taken
// (the button pressed, or the shortcut held back for the press to come).
bool take(QObject* watched, QEvent* event);

// Every button inside `root`, and those added to it later, takes Return as Space. For
// widgets that are not a kit sheet (which does the same for its own controls).
void pressOnReturn(QWidget* root);

}  // namespace dovede::app::ReturnPress
