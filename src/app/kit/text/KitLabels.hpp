#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace dovede::app::KitLabels {

// A label for text that may come from other people: plain text always (never markup or
// links), in the given font and colour.
QLabel* make(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// The same label wrapped, for outside text that stands as a sentence of its own (an alert's
// title or message, a notice): at most `maximumLines` lines, the last cut with an ellipsis,
// however long the text.
QLabel* makeWrapped(const QString& text, const QFont& font, const QColor& color, int maximumLines, QWidget* parent);

}  // namespace dovede::app::KitLabels
