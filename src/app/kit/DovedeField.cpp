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
