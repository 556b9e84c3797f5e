#include "app/kit/DovedeField.hpp"

#include <QPainter>

#include <cmath>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

DovedeField::DovedeField(double minHeight, QWidget* parent) : QLineEdit(parent) {
    setObjectName("dovedeField");
    setFrame(false);
    setFont(Theme::font(14.5));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Theme::ink());
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Highlight, Theme::accent());
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::PlaceholderText, Theme::inkMeta());
    // A field that takes no typing now reads as such.
    colours.setColor(QPalette::Disabled, QPalette::Text, Theme::inkFaint());
    setPalette(colours);
    // The field paints the kit's fill itself. Under a panel with a style sheet of its own the
    // line edit is polished by the style sheet's style, which would draw the system's white
    // base over that fill: the field's own sheet keeps its base clear and its ink the kit's.
    setStyleSheet(QString("QLineEdit { background: transparent; border: none; color: %1;"
                          " selection-background-color: %2; selection-color: white; }"
                          " QLineEdit:disabled { color: %3; }")
                      .arg(Theme::ink().name(QColor::HexArgb), Theme::accent().name(QColor::HexArgb),
                           Theme::inkFaint().name(QColor::HexArgb)));
    setTextMargins(12, 10, 12, 10);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int natural = fontMetrics().height() + 20;
    setMinimumHeight(std::max(natural, static_cast<int>(std::ceil(minHeight))));
}

void DovedeField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        if (!isEnabled()) painter.setOpacity(0.55);
        ShellChrome::paintField(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (hasFocus()) ShellChrome::paintFocusRing(painter, QRectF(rect()), Theme::fieldRadius);
    }
    QLineEdit::paintEvent(event);
}

}  // namespace dovede::app
