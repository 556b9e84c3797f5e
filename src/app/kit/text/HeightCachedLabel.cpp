#include "app/kit/text/HeightCachedLabel.hpp"

#include <QEvent>

namespace dovede::app {

HeightCachedLabel::HeightCachedLabel(QWidget* parent) : QLabel(parent) {}

HeightCachedLabel::HeightCachedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

int HeightCachedLabel::heightForWidth(int width) const {
    // Keyed by the text too: setText is not virtual, so a new text is seen here.
    return heights_.height(width, text(), contentsMargins(), [&] { return QLabel::heightForWidth(width); });
}

void HeightCachedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) heights_.forget();
    QLabel::changeEvent(event);
}

}  // namespace dovede::app
