#include "app/kit/sheets/KitSheet.hpp"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/SheetScrim.hpp"

namespace dovede::app {

namespace {

bool usable(const QPushButton* button) { return button != nullptr && button->isVisible() && button->isEnabled(); }

}  // namespace

KitSheet::KitSheet(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::canvas());
    setPalette(colours);
}

QWidget* KitSheet::body() {
    if (body_ == nullptr) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        body_ = new QWidget;
        body_->setObjectName("sheetBody");
        scroll_ = QuietScrollArea::make(body_, this);
        scroll_->setObjectName("sheetScroll");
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

QWidget* KitSheet::hostWindow() const { return parentWidget() != nullptr ? parentWidget()->window() : nullptr; }

void KitSheet::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::KeyboardModifiers()) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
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
}

void KitSheet::showEvent(QShowEvent* event) {
    // A focused button would take Return for itself; the sheet gives it to its default.
    for (auto* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QWidget* host = hostWindow();
    if (host != nullptr && host != this) {
        if (!scrim_) {
            scrim_ = new SheetScrim(host);
            host->installEventFilter(this);
        }
        scrim_->cover();
    }
    place();
    QDialog::showEvent(event);
}

void KitSheet::hideEvent(QHideEvent* event) {
    if (scrim_) scrim_->hide();
    QDialog::hideEvent(event);
}

bool KitSheet::eventFilter(QObject* watched, QEvent* event) {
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
        resize(openingSize_.boundedTo(room).expandedTo(minimumSize()));
        if (hosted) move(host->mapToGlobal(host->rect().center() - QPoint(width() / 2, height() / 2)));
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
        move(host->mapToGlobal(QPoint(centre.x() - width / 2, top)));
    }
    placing_ = false;
}

}  // namespace dovede::app
