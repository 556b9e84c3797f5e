#include "app/kit/text/MiddleElidedLabel.hpp"

#include <algorithm>

#include "app/kit/text/PlainToolTip.hpp"

namespace dovede::app {

MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void MiddleElidedLabel::setFullText(const QString& text) {
    full_ = text;
    PlainToolTip::set(this, text);
    refresh();
}

QSize MiddleElidedLabel::minimumSizeHint() const { return QSize(40, QLabel::minimumSizeHint().height()); }

void MiddleElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void MiddleElidedLabel::refresh() {
    // Until a layout has given it a width, the label's width is a placeholder: it holds the
    // whole text then.
    if (!testAttribute(Qt::WA_Resized)) {
        setText(full_);
        return;
    }
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(0, width())));
}

}  // namespace dovede::app
