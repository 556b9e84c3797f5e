#include "app/kit/sheets/KitSheet.hpp"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/keys/ReturnPress.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"
#include "app/kit/sheets/SheetScrim.hpp"

namespace dovede::app {

namespace {

bool usable(const QPushButton* button) { return button != nullptr && button->isVisible() && button->isEnabled(); }

// A field the person types into: where the caret goes when the sheet opens.
bool isTextField(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// No button answers Return while the keys are elsewhere (Qt would give it to an automatic
// default); the sheet gives Return to the button that holds the keys, else to its default.
// A click leaves the keys where they were: they stay where the ring shows them, so Return
// after a click on a card or a box still does what the sheet's default does.
void quieten(QObject* object) {
    if (auto* button = qobject_cast<QPushButton*>(object)) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(object); button != nullptr && (button->focusPolicy() & Qt::ClickFocus)) {
        button->setFocusPolicy(Qt::FocusPolicy(button->focusPolicy() & ~Qt::ClickFocus));
    }
}

}  // namespace

QAbstractButton* KitSheet::clickedOpener(QWidget* host) const {
    // The button under the pointer as the sheet opens is the one whose click opened it.
    for (auto* button : host->findChildren<QAbstractButton*>()) {
        if (button == host->focusWidget() || isAncestorOf(button) || !button->underMouse()) continue;
        if (!button->isVisible() || !button->isEnabled()) continue;
        const Qt::FocusPolicy policy = button->focusPolicy();
        if ((policy & Qt::TabFocus) == Qt::TabFocus && (policy & Qt::ClickFocus) == 0) return button;
    }
    return nullptr;
}

KitSheet::KitSheet(QWidget* parent) : QDialog(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::canvas());
    setPalette(colours);
    if (parent != nullptr) {
        // Drawn inside the window rather than as a window of its own, so no window manager
        // gives it a frame, a title bar or buttons. It belongs to the window; it still goes
        // with the part of the window that made it.
        QWidget* host = parent->window();
        setParent(host, Qt::Widget);
        if (host != parent) connect(parent, &QObject::destroyed, this, [this] { delete this; });
        // Hidden until opened: a child would otherwise appear with its window.
        hide();
        focusWatch_ =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocus(now); });
    }
    setWindowModality(Qt::WindowModal);
}

KitSheet::~KitSheet() {
    // The focus moves while the widget underneath is taken down; this sheet no longer minds.
    disconnect(focusWatch_);
    delete scrim_.data();
}

QWidget* KitSheet::body() {
    if (body_ == nullptr) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        body_ = new QWidget;
        body_->setObjectName("sheetBody");
        scroll_ = QuietScrollArea::make(body_, this);
        scroll_->setObjectName("sheetScroll");
        // The scrolling frame is no control: a Tab stop there would show the keys nowhere.
        scroll_->setFocusPolicy(Qt::NoFocus);
        outer->addWidget(scroll_);
        body_->installEventFilter(this);
    }
    return body_;
}

void KitSheet::setDefaultButton(QPushButton* button) { default_ = button; }

void KitSheet::setOpeningSize(QSize size) { openingSize_ = size; }

void KitSheet::setCancelButton(QPushButton* button) { cancel_ = button; }

QPushButton* KitSheet::defaultButton() const { return default_.data(); }

QPushButton* KitSheet::cancelButton() const { return cancel_.data(); }

QWidget* KitSheet::scrim() const { return scrim_.data(); }

QWidget* KitSheet::focusRing() const { return ring_ && ring_->isVisible() ? ring_.data() : nullptr; }

QWidget* KitSheet::hostWindow() const { return parentWidget() != nullptr ? parentWidget()->window() : nullptr; }

void KitSheet::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::KeyboardModifiers()) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // From a field, a check box or the sheet itself (a button pressed itself).
                if (usable(default_)) default_->click();
                event->accept();
                return;
            case Qt::Key_Escape:
                if (cancel_ == nullptr) {
                    reject();
                } else if (usable(cancel_)) {
                    cancel_->click();
                }
                event->accept();
                return;
            default: break;
        }
    }
    QDialog::keyPressEvent(event);
    // A key the sheet leaves alone stops here rather than reaching the window behind.
    if (parentWidget() != nullptr) event->accept();
}

void KitSheet::adopt(QObject* object) {
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    quieten(object);
    for (QObject* inside : object->findChildren<QObject*>()) {
        if (!inside->isWidgetType()) continue;
        inside->installEventFilter(this);
        quieten(inside);
    }
}

void KitSheet::showEvent(QShowEvent* event) {
    for (QObject* child : children()) adopt(child);
    QWidget* host = hostWindow();
    if (host != nullptr && host != this) {
        // Before the dimmed layer covers it and the pointer leaves it.
        QAbstractButton* opener = clickedOpener(host);
        if (!scrim_) {
            scrim_ = new SheetScrim(host);
            host->installEventFilter(this);
        }
        scrim_->cover();
        raise();
        QWidget* had = host->focusWidget();
        if (had != nullptr && had != this && !isAncestorOf(had)) returnFocus_ = had;
        // A click on a button that takes the keys only by Tab (a tool button) opens the
        // sheet without moving the keys there: they come back to that button, not to what
        // held them before, so Space on it opens the sheet again.
        if (opener != nullptr) returnFocus_ = opener;
    }
    QDialog::showEvent(event);
    place();
    // Without a window manager nothing makes the window active, and a focus given inside
    // an inactive window is only noted: no key would show where it is.
    if (QWidget* shown = window(); !shown->isActiveWindow()) shown->activateWindow();
    // A control the sheet chose before it opened keeps the keys; else the first field.
    QWidget* chosen = focusWidget();
    if (chosen != nullptr && isAncestorOf(chosen) && chosen->isVisible() && chosen->isEnabled()) {
        chosen->setFocus(Qt::OtherFocusReason);
    } else {
        focusFirstField();
    }
}

void KitSheet::hideEvent(QHideEvent* event) {
    if (scrim_) scrim_->hide();
    if (ring_) ring_->follow(nullptr);
    QWidget* focused = window()->focusWidget();
    const bool hadKeys = focused == this || (focused != nullptr && isAncestorOf(focused));
    if (hadKeys && returnFocus_ && returnFocus_->isVisible() && returnFocus_->isEnabled()) {
        returnFocus_->setFocus(Qt::OtherFocusReason);
    }
    // Opened again, it starts from its first field rather than where it was left.
    if (QWidget* left = focusWidget(); left != nullptr && left != this && isAncestorOf(left)) left->clearFocus();
    QDialog::hideEvent(event);
}

void KitSheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (parentWidget() == nullptr) return;
    // Its edge against the dimmed window.
    QPainter painter(this);
    painter.setPen(Theme::fieldBorder());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QList<QWidget*> KitSheet::tabStops() const {
    QList<QWidget*> stops;
    // The window's tab order, keeping what lies inside the sheet.
    for (QWidget* at = nextInFocusChain(); at != nullptr && at != this; at = at->nextInFocusChain()) {
        if (!isAncestorOf(at) || !at->isVisible() || !at->isEnabled() || at->focusProxy() != nullptr) continue;
        if ((at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) stops.append(at);
    }
    return stops;
}

void KitSheet::focusFirstField() {
    const QList<QWidget*> stops = tabStops();
    const auto field = std::find_if(stops.begin(), stops.end(), isTextField);
    if (field != stops.end()) {
        (*field)->setFocus(Qt::TabFocusReason);
    } else if (usable(default_) && stops.contains(default_.data())) {
        default_->setFocus(Qt::TabFocusReason);
    } else if (usable(cancel_) && stops.contains(cancel_.data())) {
        cancel_->setFocus(Qt::TabFocusReason);
    } else if (!stops.isEmpty()) {
        stops.first()->setFocus(Qt::TabFocusReason);
    } else {
        // Return and Escape still reach the sheet.
        setFocus(Qt::OtherFocusReason);
    }
}

void KitSheet::ringFocus(QWidget* control, Qt::FocusReason reason) {
    const bool rings = control != nullptr && control != this && isAncestorOf(control) && !isTextField(control) &&
                       reason != Qt::MouseFocusReason && control->parentWidget() != nullptr;
    if (!rings) {
        if (ring_) ring_->follow(nullptr);
        return;
    }
    if (!ring_) ring_ = new SheetFocusRing;
    ring_->follow(control, this);
}

bool KitSheet::focusNextPrevChild(bool next) {
    if (parentWidget() == nullptr || !isVisible()) return QDialog::focusNextPrevChild(next);
    // Tab goes round the sheet's own controls, never to the window behind.
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty()) return true;
    const qsizetype at = stops.indexOf(window()->focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KitSheet::isUppermost() const {
    const QWidget* host = parentWidget();
    if (host == nullptr) return false;
    const QObjectList& stacked = host->children();
    for (auto at = stacked.rbegin(); at != stacked.rend(); ++at) {
        if (const auto* sheet = qobject_cast<const KitSheet*>(*at); sheet != nullptr && sheet->isVisible()) {
            return sheet == this;
        }
    }
    return false;
}

void KitSheet::keepFocus(QWidget* now) {
    if (now == nullptr || now == this || isAncestorOf(now) || !isVisible() || now->window() != window()) return;
    if (!isUppermost()) return;
    // Something behind took the focus (a refresh, a click that slipped through): it
    // comes back to the sheet.
    focusFirstField();
}

bool KitSheet::eventFilter(QObject* watched, QEvent* event) {
    // Return on the button that holds the keys presses it, whatever its role.
    if (ReturnPress::take(watched, event)) return true;
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && watched != hostWindow()) {
        ringFocus(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    } else if (event->type() == QEvent::FocusOut && ring_ && ring_->control() == watched) {
        ring_->follow(nullptr);
    }
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        // Buttons that join the sheet after it opened take Return no more than the others.
        if (watched != hostWindow()) adopt(static_cast<QChildEvent*>(event)->child());
    }
    if (watched == hostWindow() && isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        if (scrim_) scrim_->cover();
        place();
    } else if (watched == body_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) &&
               isVisible()) {
        place();
    }
    return QDialog::eventFilter(watched, event);
}

bool KitSheet::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn && ring_) ring_->follow(nullptr);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        adopt(static_cast<QChildEvent*>(event)->child());
    }
    if (event->type() == QEvent::ShortcutOverride && parentWidget() != nullptr) {
        // The window's shortcuts wait while the sheet is open: the keys are the sheet's.
        event->accept();
        return true;
    }
    const bool handled = QDialog::event(event);
    // Text shown or hidden inside the sheet changes the height it needs.
    if (event->type() == QEvent::LayoutRequest && isVisible()) place();
    return handled;
}

int KitSheet::contentHeight(int width) const {
    if (body_ != nullptr) {
        QLayout* inner = body_->layout();
        if (inner == nullptr) return body_->sizeHint().height();
        return inner->hasHeightForWidth() ? inner->totalHeightForWidth(width) : inner->totalSizeHint().height();
    }
    if (layout() == nullptr) return sizeHint().height();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

void KitSheet::place() {
    if (placing_) return;
    placing_ = true;
    // Fixed-width sheets keep their width; the others take what their content asks for.
    QWidget* host = hostWindow();
    const bool hosted = host != nullptr && host != this;
    if (openingSize_.isValid()) {
        // A sheet a person may resize opens at its size where the window allows, never
        // under its least size.
        const QSize room = hosted ? host->size() - QSize(2 * windowGap, 2 * windowGap) : openingSize_;
        QSize size = openingSize_.boundedTo(room);
        // Content that grew past the opening size (wrapped lines shown later) takes the
        // room the window has for it; inside a window no layout holds the sheet to its
        // least size, so it is held here.
        if (hasHeightForWidth()) {
            size.setHeight(std::max(size.height(), std::min(heightForWidth(size.width()), room.height())));
        }
        resize(size.expandedTo(minimumSize()).expandedTo(minimumSizeHint()));
        if (hosted) move(host->rect().center() - QPoint(width() / 2, height() / 2));
        placing_ = false;
        return;
    }
    const bool fixedWidth = minimumWidth() == maximumWidth();
    const QWidget* measured = body_ != nullptr ? body_ : static_cast<QWidget*>(this);
    int width = fixedWidth ? minimumWidth() : std::max(measured->sizeHint().width(), measured->minimumSizeHint().width());
    if (hosted) width = std::min(width, std::max(host->width() - 2 * windowGap, measured->minimumSizeHint().width()));
    // A sheet given a fixed height before it was first shown keeps it as its height.
    if (!placedOnce_ && minimumHeight() == maximumHeight()) chosenHeight_ = minimumHeight();
    placedOnce_ = true;
    const int wanted = chosenHeight_ > 0 ? chosenHeight_ : contentHeight(width);
    const int room = hosted ? host->height() - 2 * windowGap : wanted;
    const int height = std::max(1, std::min(wanted, room));
    setFixedSize(width, height);
    if (hosted) {
        const QPoint centre = host->rect().center();
        const int top = std::max(windowGap, centre.y() - height / 2);
        move(QPoint(centre.x() - width / 2, top));
    }
    placing_ = false;
}

}  // namespace dovede::app
