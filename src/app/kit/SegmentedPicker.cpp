/*
 * Lays out one button per segment over a painted track. The caller owns the selection: a click
 * only emits the segment's index, and the fill moves when setSegments is called again with new
 * flags. Buttons are kept while the number of segments stays the same, and they read their colours
 * and radii from the picker's own look.
 */
#include "app/kit/SegmentedPicker.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

// One segment, painted wholly by hand. It is not checkable, so a click leaves its appearance
// alone; setSelected is what changes it.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const SegmentedPicker::Look& look, QWidget* parent) : QAbstractButton(parent), look_(look) {
        setCursor(Qt::PointingHandCursor);
        setFont(Theme::font(14, QFont::Medium));
        setFocusPolicy(Qt::TabFocus);
        setCheckable(false);
    }

    void setSelected(bool selected) {
        // The accessible description and the repaint follow real changes only, so repeated updates
        // with the same selection cost nothing here.
        if (selected_ != selected) {
            selected_ = selected;
            setAccessibleDescription(selected ? "selected" : QString());
            update();
        }
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // 14 of room at each side and 7 above and below: a label 50 by 17 asks for 78 by 31. The
        // minimum hint is the same, so a layout has no reason to squeeze the label.
        return {metrics.horizontalAdvance(text()) + 28, metrics.height() + 14};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        if (selected_) {
            QPainterPath shape;
            shape.addRoundedRect(bounds, look_.segmentRadius, look_.segmentRadius);
            painter.fillPath(shape, look_.selectedFill);
        }
        QColor text = selected_ ? look_.selectedText : look_.otherText;
        if (!isEnabled()) {
            // Scales the colour's own alpha, so an already translucent text colour fades further
            // instead of jumping to a fixed value.
            text.setAlphaF(text.alphaF() * 0.45);
        }
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(bounds, Qt::AlignCenter, this->text());
        if (hasFocus()) {
            // On the chosen segment's fill a ring of the fill's own darker tone did not show:
            // there it is drawn light, elsewhere in the kit's ring colour.
            const QColor ring = selected_ ? QColor(255, 255, 255, 220) : Theme::color(DovedeColor::accent, 0.55);
            painter.setPen(QPen(ring, 2));
            painter.setBrush(Qt::NoBrush);
            // The ring runs inside the segment's edge, so its corners are one tighter: 16 becomes
            // 15. The floor at 0 keeps square segments from getting a negative radius.
            const double corner = std::max(look_.segmentRadius - 1, 0.0);
            painter.drawRoundedRect(bounds.adjusted(2, 2, -2, -2), corner, corner);
        }
    }

private:
    // Refers to the picker's look_ member, so a button must not be painted once its picker is
    // gone.
    const SegmentedPicker::Look& look_;
    bool selected_ = false;
};

}  // namespace

SegmentedPicker::SegmentedPicker(Look look, QWidget* parent)
    : QWidget(parent), look_(look), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QAbstractButton* SegmentedPicker::segmentButton(int index) const {
    // An index out of range, negative ones included, gives null.
    return index >= 0 && index < segmentCount() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void SegmentedPicker::setSegments(const std::vector<Segment>& segments, const QString& objectNamePrefix) {
    // With an equal count the buttons survive, and with them keyboard focus and pointers got from
    // segmentButton. A different count deletes them all, so such pointers must be fetched again.
    if (segments.size() != buttons_.size()) {
        for (auto* button : buttons_) {
            delete button;
        }
        buttons_.clear();
        for (std::size_t index = 0; index < segments.size(); ++index) {
            auto* button = new SegmentButton(look_, this);
            layout_->addWidget(button);
            // The index is captured by value and stays right because buttons are never reordered,
            // only replaced together.
            connect(button, &QAbstractButton::clicked, this,
                    [this, index] { Q_EMIT segmentClicked(static_cast<int>(index)); });
            buttons_.push_back(button);
        }
    }
    for (std::size_t index = 0; index < segments.size(); ++index) {
        // The cast holds because buttons_ is filled only with SegmentButton objects, in the loop
        // above.
        auto* button = static_cast<SegmentButton*>(buttons_[index]);
        const auto& segment = segments[index];
        button->setObjectName(objectNamePrefix + QString::number(static_cast<int>(index)));
        button->setText(segment.label);
        button->setAccessibleName(segment.label);
        button->setSelected(segment.selected);
        button->setEnabled(segment.enabled);
        button->setToolTip(segment.helpText);
        button->updateGeometry();
    }
    adjustSize();
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), look_.trackRadius, look_.trackRadius);
    if (look_.trackUnder.alpha() > 0) {
        painter.fillPath(track, look_.trackUnder);
    }
    painter.fillPath(track, look_.track);
}

}  // namespace dovede::app
