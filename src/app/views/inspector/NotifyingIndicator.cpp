/*
 * Shows a static progress mark beside one line of text chosen by whether the network is reachable.
 * The constructor builds the row, subscribes to the reachability object's reports and renders
 * once; each report then runs the same render, which reads the current state afresh.
 */
#include "app/views/inspector/NotifyingIndicator.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/platform/NetworkReachability.hpp"
#include "app/views/kit/KitLabels.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/NotifyingIndicatorPresentation.hpp"

namespace dovede::app {

namespace {

// The small progress mark: a three-quarter ring in the meta colour. It stands still, as
// the line itself is short-lived and a spinning mark would need a timer of its own.
class ProgressMark : public QWidget {
public:
    explicit ProgressMark(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves a ring 10 across in the 14-point widget, with room for the 1.6 pen,
        // which reaches 0.8 beyond the path.
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(Theme::inkFaint(), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock. Starting at
        // 90 degrees and sweeping -270 runs clockwise from twelve to nine o'clock, leaving the
        // upper-left quarter open.
        painter.drawArc(ring, 90 * 16, -270 * 16);
    }
};

}  // namespace

NotifyingIndicator::NotifyingIndicator(NetworkReachability& reachability, QWidget* parent)
    : QWidget(parent), reachability_(reachability) {
    setObjectName("notifyingIndicator");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addWidget(new ProgressMark(this), 0, Qt::AlignVCenter);
    label_ = KitLabels::make(QString(), Theme::font(12), Theme::inkMeta(), this);
    label_->setObjectName("notifyingIndicatorText");
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    connect(&reachability_, &NetworkReachability::reported, this, [this] { render(); });
    // The signal only brings later reports, so the first text has to be set here, once label_
    // exists.
    render();
}

QString NotifyingIndicator::text() const { return label_->text(); }

void NotifyingIndicator::render() {
    const auto text = NotifyingIndicatorPresentation::text(reachability_.isOnline());
    label_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    setAccessibleName(label_->text());
}

}  // namespace dovede::app
