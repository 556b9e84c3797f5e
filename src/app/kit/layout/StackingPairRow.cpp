#include "app/kit/layout/StackingPairRow.hpp"

#include <QEvent>

#include <algorithm>

namespace dovede::app {

StackingPairRow::StackingPairRow(QWidget* leading, QWidget* trailing, int spacing, QWidget* parent)
    : QWidget(parent), leading_(leading), trailing_(trailing), spacing_(spacing) {
    leading_->setParent(this);
    trailing_->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize StackingPairRow::shownHint(const QWidget* widget) const {
    return widget->isHidden() ? QSize(0, 0) : widget->sizeHint();
}

bool StackingPairRow::stacksAt(int width) const {
    const QSize lead = shownHint(leading_);
    const QSize trail = shownHint(trailing_);
    if (lead.isEmpty() || trail.isEmpty()) return false;
    return lead.width() + spacing_ + trail.width() > width;
}

QSize StackingPairRow::sizeHint() const {
    const QSize lead = shownHint(leading_);
    const QSize trail = shownHint(trailing_);
    const int gap = lead.isEmpty() || trail.isEmpty() ? 0 : spacing_;
    return QSize(lead.width() + gap + trail.width(), std::max(lead.height(), trail.height()));
}

// The narrowest the row goes is the wider of the two, stacked, the first at its minimum.
QSize StackingPairRow::minimumSizeHint() const {
    const QSize lead = shownHint(leading_);
    const QSize trail = shownHint(trailing_);
    int leadWidth = lead.width();
    if (!leading_->isHidden()) {
        const QSize least = leading_->minimumSizeHint();
        if (least.isValid()) leadWidth = std::min(leadWidth, least.width());
    }
    return QSize(std::max(leadWidth, trail.width()), std::max(lead.height(), trail.height()));
}

int StackingPairRow::heightForWidth(int width) const {
    if (!stacksAt(width)) return sizeHint().height();
    return shownHint(leading_).height() + spacing_ + shownHint(trailing_).height();
}

bool StackingPairRow::event(QEvent* event) {
    // A child's hint changed or it was shown or hidden: the row has no layout of its own
    // to hear it, so it tells its container and places the two again. What changed while
    // the row was hidden is placed when it shows.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    } else if (event->type() == QEvent::Show) {
        place();
    }
    return QWidget::event(event);
}

void StackingPairRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void StackingPairRow::place() {
    const QSize lead = shownHint(leading_);
    const QSize trail = shownHint(trailing_);
    if (stacksAt(width())) {
        leading_->setGeometry(0, 0, std::min(lead.width(), width()), lead.height());
        const int trailWidth = std::min(trail.width(), width());
        trailing_->setGeometry(width() - trailWidth, lead.height() + spacing_, trailWidth, trail.height());
        return;
    }
    const int rowHeight = std::max(lead.height(), trail.height());
    leading_->setGeometry(0, (rowHeight - lead.height()) / 2, std::min(lead.width(), width()), lead.height());
    const int trailWidth = std::min(trail.width(), width());
    trailing_->setGeometry(width() - trailWidth, (rowHeight - trail.height()) / 2, trailWidth, trail.height());
}

}  // namespace dovede::app
