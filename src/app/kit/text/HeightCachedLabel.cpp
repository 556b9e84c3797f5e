#include "app/kit/text/HeightCachedLabel.hpp"

#include <QEvent>

namespace dovede::app {

HeightCachedLabel::HeightCachedLabel(QWidget* parent) : QLabel(parent) {}

HeightCachedLabel::HeightCachedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

int HeightCachedLabel::heightForWidth(int width) const {
    // Keyed by the text too: setText is not virtual, so a new text is seen here.
    const QString shown = text();
    for (const Cached& entry : cached_) {
        if (entry.width == width && entry.text == shown) return entry.height;
    }
    Cached& slot = cached_[next_];
    next_ = (next_ + 1) % cached_.size();
    slot = {width, shown, QLabel::heightForWidth(width)};
    return slot.height;
}

void HeightCachedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) cached_ = {};
    QLabel::changeEvent(event);
}

}  // namespace dovede::app
