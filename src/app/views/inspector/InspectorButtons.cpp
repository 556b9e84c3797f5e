/*
 * Styles buttons through per-widget style sheets filled with theme colours. Each call replaces the
 * button's whole sheet, so the last one applied wins.
 */
#include "app/views/inspector/InspectorButtons.hpp"

#include <QPushButton>

#include "app/views/kit/Theme.hpp"

namespace dovede::app::InspectorButtons {

namespace {

// Style sheets read an eight-digit colour as #AARRGGBB, which HexArgb produces. The default name
// format would drop the alpha and turn translucent colours opaque.
QString hex(const QColor& color) { return color.name(QColor::HexArgb); }

}  // namespace

void dressPlain(QPushButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 7px;"
                                  " padding: 3px 10px; } QPushButton:pressed { background: %4; }")
                              .arg(hex(Theme::ink()), hex(Theme::field()), hex(Theme::fieldBorder()),
                                   hex(Theme::accentWash())));
}

// The disabled rule comes last so that it overrides the accent fill of the general rule.
void dressProminent(QPushButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none; border-radius: 7px;"
                                  " padding: 4px 12px; } QPushButton:disabled { background: %2; }")
                              .arg(hex(Theme::accent()), hex(Theme::color(DovedeColor::accent, 0.35))));
}

}  // namespace dovede::app::InspectorButtons
