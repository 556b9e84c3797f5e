/*
 * Builds the small coach card once from a step and paints its background. The step's optional back
 * action and main title and action decide which buttons exist and what they say, and the measured
 * button widths then decide whether they share a row. Nothing changes after construction: clicks
 * go straight to the stored callbacks, and the host shows another step by building another card.
 */
#include "app/screens/tour/IntroductionCoachHintCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/screens/tour/TourCardChrome.hpp"
#include "app/screens/tour/TourCardKeys.hpp"
#include "core/projections/introduction/IntroductionCoachLayout.hpp"

namespace dovede::app {

IntroductionCoachHintCard::IntroductionCoachHintCard(const IntroductionCoachStep& step, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("introductionCoachHintCard");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(cardWidth);
    setAccessibleName(QString::fromStdString(step.heading));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(TourCardChrome::badge(34, 16, 11, this), 0, Qt::AlignVCenter);
    heading_ = TourCardChrome::text(QString::fromStdString(step.heading), 19, QFont::DemiBold, 1.0, this, -0.45);
    heading_->setObjectName("coachHeading");
    header->addWidget(heading_, 1);
    close_ = TourCardChrome::closeButton(this);
    close_->setObjectName("coachHideGuide");
    close_->setAccessibleName("Hide Start Here guide");
    close_->setToolTip("Hide the guide \u2014 you can bring it back from the top right");
    header->addSpacing(8);
    header->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    detail_ = TourCardChrome::text(QString::fromStdString(step.detail), 14, QFont::Normal, 0.84, this, 0, 2);
    detail_->setObjectName("coachDetail");
    column->addWidget(detail_);

    const bool hasBack = step.backAction.has_value();
    secondary_ = TourCardChrome::plainButton(hasBack ? "Back" : "Leave the tour", 12.5, 0.72, this);
    secondary_->setObjectName("coachSecondary");
    // `hasBack` picks the label, this description and the callback at the end together, so a
    // change to one has to reach all three.
    secondary_->setAccessibleDescription(hasBack ? "Returns to the previous step of the guide"
                                                 : "Ends the demo and sets up your first project");
    // Both buttons show their whole titles: the secondary one stands beside the main one
    // where the card has room for the two, and under it otherwise.
    secondary_->setMinimumWidth(secondary_->sizeHint().width());
    constexpr int spacing = 12;
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    // Title and action are both required: a step with only one of them gets no main button, and
    // `primary_` stays null for the layout, tab order and key handling below.
    if (step.primaryTitle && step.primaryAction) {
        primary_ = TourCardChrome::primaryButton(QString::fromStdString(*step.primaryTitle), this);
        primary_->setObjectName("coachPrimary");
        primary_->setMinimumWidth(primary_->sizeHint().width());
        row->addWidget(primary_);
        connect(primary_, &QPushButton::clicked, this, [this] { actions_.primary(); });
    }
    // The fixed width less both margins: 360 - 20 - 20 leaves 320 for the buttons. A missing main
    // button counts as width 0.
    const int available = cardWidth - column->contentsMargins().left() - column->contentsMargins().right();
    if (IntroductionCoachLayout::buttonsShareRow(available, primary_ != nullptr ? primary_->sizeHint().width() : 0,
                                                 secondary_->sizeHint().width(), spacing)) {
        row->addStretch(1);
        row->addWidget(secondary_);
        column->addLayout(row);
    } else {
        // The stretch holds the main button at the left here, and the one in the row below pushes
        // the secondary button to the right edge.
        row->addStretch(1);
        column->addLayout(row);
        auto* under = new QHBoxLayout;
        under->addStretch(1);
        under->addWidget(secondary_);
        column->addLayout(under);
    }

    // The keyboard meets the main button first, as the eye does.
    if (primary_ != nullptr) QWidget::setTabOrder(primary_, secondary_);

    // `hasBack` is captured by value because the lambda outlives the constructor. The callback it
    // picks must be set, since calling an empty `std::function` throws.
    connect(secondary_, &QPushButton::clicked, this, [this, hasBack] { hasBack ? actions_.back() : actions_.skip(); });
    connect(close_, &QToolButton::clicked, this, [this] { actions_.dismiss(); });
    // Return on the card presses the main button, on one of its buttons that button.
    new TourCardKeys(this, primary_);
}

void IntroductionCoachHintCard::paintEvent(QPaintEvent*) {
    // With a translucent background, the rounded body has to be drawn here. Child widgets paint
    // after their parent, so the texts and buttons land on top of it.
    QPainter painter(this);
    TourCardChrome::paintBody(painter, QRectF(rect()), 20);
}

}  // namespace dovede::app
