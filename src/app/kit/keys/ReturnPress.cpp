#include "app/kit/keys/ReturnPress.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QChildEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

namespace dovede::app::ReturnPress {

namespace {

// Watches a widget and what it holds, and what joins it later.
class ButtonReturnWatch final : public QObject {
public:
    explicit ButtonReturnWatch(QWidget* root) : QObject(root) { adopt(root); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) adopt(static_cast<QChildEvent*>(event)->child());
        return take(watched, event);
    }

private:
    void adopt(QObject* object) {
        if (!object->isWidgetType()) return;
        object->removeEventFilter(this);
        object->installEventFilter(this);
        for (QObject* inside : object->findChildren<QWidget*>()) {
            inside->removeEventFilter(this);
            inside->installEventFilter(this);
        }
    }
};

}  // namespace

bool isReturn(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QAbstractButton* buttonOf(QObject* widget) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr) {
        return nullptr;
    }
    return button->isVisible() && button->isEnabled() ? button : nullptr;
}

bool take(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isReturn(*key)) return false;
    QAbstractButton* button = buttonOf(watched);
    // Only the button that holds the keys (its window's, active or not: without a window
    // manager the keys reach a window that was never made active).
    if (button == nullptr || button->window()->focusWidget() != button) return false;
    event->accept();
    // The override only says the key is the button's, so that no shortcut takes it.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) button->click();
    return true;
}

void pressOnReturn(QWidget* root) { new ButtonReturnWatch(root); }

}  // namespace dovede::app::ReturnPress
