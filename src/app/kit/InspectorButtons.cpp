#include "app/kit/InspectorButtons.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QPushButton>
#include <QToolButton>

#include "app/platform/Symbols.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"

namespace dovede::app::InspectorButtons {

namespace {

QString hex(const QColor& color) { return color.name(QColor::HexArgb); }

// A style sheet draws no focus of its own, and without a window manager Qt's own mark of a
// focused button is a pale fill that reads as pressed. Each dressing rings the focused
// button in its border instead: as wide focused as not, so focus never moves the text.
QString focusRing() { return hex(focusRingColor()); }

}  // namespace

QColor focusRingColor() { return Theme::focusRing(); }

void dressPlain(QPushButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 7px;"
                                  " padding: 3px 10px; } QPushButton:focus { border: 2px solid %6; padding: 2px 9px; }"
                                  " QPushButton:pressed { background: %4; }"
                                  " QPushButton:disabled { color: %5; }")
                              .arg(hex(Theme::ink()), hex(Theme::field()), hex(Theme::fieldBorder()),
                                   hex(Theme::accentWash()), hex(Theme::inkFaint()), focusRing()));
}

void dressProminent(QPushButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    // A light line at the fill's edge all but vanishes into the light surface around it:
    // the kit's ring stands outside the fill, and the light line marks the fill within it.
    SheetFocusRing::whileFocused(button);
    button->setStyleSheet(QString("QPushButton { color: white; background: %1; border: 2px solid transparent;"
                                  " border-radius: 7px; padding: 2px 10px; }"
                                  " QPushButton:focus { border-color: rgba(255, 255, 255, 220); }"
                                  " QPushButton:disabled { background: %2; }")
                              .arg(hex(Theme::accent()), hex(Theme::color(DovedeColor::accent, 0.35))));
}

void dressAccentLink(QPushButton* button, std::string_view symbol) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13, QFont::DemiBold));
    button->setIcon(QIcon(Symbols::tinted(symbol, 14, Theme::accent(), button->devicePixelRatioF())));
    button->setStyleSheet(QString("QPushButton { border: 2px solid transparent; border-radius: 5px; text-align: left;"
                                  " padding: 0; color: %1; } QPushButton:focus { border-color: %2; }")
                              .arg(hex(Theme::accent()), focusRing()));
}

QToolButton* symbolButton(std::string_view symbol, int size, const QColor& color, const char* objectName,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(Symbols::tinted(symbol, size, color, button->devicePixelRatioF())));
    button->setIconSize(QSize(size, size));
    button->setStyleSheet("QToolButton { border: none; padding: 0; }");
    KeyboardRing::attach(button, 6);
    return button;
}

}  // namespace dovede::app::InspectorButtons
