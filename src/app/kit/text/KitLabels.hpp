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

}  // namespace dovede::app::KitLabels
