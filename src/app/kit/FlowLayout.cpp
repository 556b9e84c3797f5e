#include "app/kit/FlowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace dovede::app {

FlowLayout::FlowLayout(double spacing, QWidget* parent)
    : QWidget(parent), spacing_(static_cast<int>(std::lround(spacing))) {
    setObjectName("flowLayout");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FlowLayout::addItem(QWidget* item) {
    item->setParent(this);
    items_.append(item);
    item->show();
    updateGeometry();
    place();
}

void FlowLayout::clear() {
    qDeleteAll(items_);
    items_.clear();
    updateGeometry();
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QWidget* item : items_) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    if (!items_.isEmpty()) width += spacing_ * static_cast<int>(items_.size() - 1);
    return QSize(width, height);
}

// The row asks for its height only: however many items it holds, it never makes its
// container wider.
QSize FlowLayout::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void FlowLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FlowLayout::place() {
    // The narrowest an item may be cut to at the row's end and still read (an icon and an
    // ellipsis); past that, items are not shown rather than clipped mid-letter.
    constexpr int leastReadableWidth = 40;
    int x = 0;
    for (QWidget* item : items_) {
        const QSize size = item->sizeHint();
        const int shown = std::min(size.width(), width() - x);
        item->setGeometry(x, (height() - size.height()) / 2, std::max(shown, 0), size.height());
        item->setVisible(shown >= std::min(leastReadableWidth, size.width()));
        x += size.width() + spacing_;
    }
}

}  // namespace dovede::app
