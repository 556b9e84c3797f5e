#include "app/screens/tour/IntroductionCoachHintCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/screens/tour/TourCardChrome.hpp"
#include "core/models/shell/DovedeColor.hpp"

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

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (step.primaryTitle && step.primaryAction) {
        primary_ = TourCardChrome::primaryButton(QString::fromStdString(*step.primaryTitle), this);
        primary_->setObjectName("coachPrimary");
        // Its title is never cut: the space beside it gives way first.
        primary_->setMinimumWidth(primary_->sizeHint().width());
        row->addWidget(primary_);
        connect(primary_, &QPushButton::clicked, this, [this] { actions_.primary(); });
        // Return presses the main button while the keyboard is on the card.
        auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(returnKey, &QShortcut::activated, primary_, &QPushButton::click);
    }
    row->addStretch(1);
    const bool hasBack = step.backAction.has_value();
    secondary_ = TourCardChrome::plainButton(hasBack ? "Back" : "Leave the tour", 12.5, 0.72, this);
    secondary_->setObjectName("coachSecondary");
    secondary_->setAccessibleDescription(hasBack ? "Returns to the previous step of the guide"
                                                 : "Ends the demo and sets up your first project");
    row->addWidget(secondary_);
    column->addLayout(row);

    connect(secondary_, &QPushButton::clicked, this, [this, hasBack] { hasBack ? actions_.back() : actions_.skip(); });
    connect(close_, &QToolButton::clicked, this, [this] { actions_.dismiss(); });
}

void IntroductionCoachHintCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TourCardChrome::paintBody(painter, QRectF(rect()), 20);
}

}  // namespace dovede::app
