/*
 * Shows who holds a task as a coloured capsule, with a button beside it for the one action on
 * offer. Content comes in through setContent, which hides the whole row when there is none and
 * otherwise fills both parts. A click travels the other way: the button's handler reads the stored
 * content and emits its action, leaving the change itself to whoever listens.
 */
#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

// The first arg call fills %1 to %3 together and the later ones take the lowest marker left, so
// the calls must stay in the order radius, vertical, horizontal. HexArgb keeps the alpha of
// translucent colours. The button's vertical padding of 5 gives a radius of 11, the chip's 4 gives
// 10.
QString capsuleStyle(const QString& selector, const QColor& text, const QColor& fill, int vertical, int horizontal) {
    return QString("%1 { color: %2; background: %3; border: none; border-radius: %4px; padding: %5px %6px; }")
        .arg(selector, text.name(QColor::HexArgb), fill.name(QColor::HexArgb))
        // At most half the capsule's height, or the style draws square corners.
        .arg(6 + vertical)
        .arg(vertical)
        .arg(horizontal);
}

}  // namespace

CollectiveResponsibilityControl::CollectiveResponsibilityControl(QWidget* parent) : QWidget(parent) {
    setObjectName("collectiveResponsibilityControl");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    chip_ = KitLabels::make(QString(), Theme::font(11.5, QFont::DemiBold), Theme::accent(), this);
    chip_->setObjectName("responsibilityChip");
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    action_ = new QPushButton(this);
    action_->setObjectName("responsibilityActionButton");
    action_->setFont(Theme::font(11.5, QFont::DemiBold));
    action_->setCursor(Qt::PointingHandCursor);
    // The disabled rule changes only the text colour; fill, radius and padding still come from the
    // capsule rule.
    action_->setStyleSheet(capsuleStyle("QPushButton", Theme::accent(), Theme::accentWash(), 5, 9) +
                           QString(" QPushButton:disabled { color: %1; }")
                               .arg(Theme::color(DovedeColor::accent, 0.45).name(QColor::HexArgb)));
    row->addWidget(action_, 0, Qt::AlignVCenter);
    // Reads content_ at click time, so one connection made here serves every later setContent.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (content_ && content_->action) Q_EMIT actionRequested(*content_->action);
    });
    setVisible(false);
}

void CollectiveResponsibilityControl::setContent(const std::optional<CollectiveResponsibilityControlContent>& content) {
    // Equal content returns before any style sheet is set again. An empty first value also stops
    // here, and the row stays hidden as the constructor left it.
    if (content == content_) return;
    content_ = content;
    setVisible(content_.has_value());
    if (!content_) return;
    chip_->setText(QString::fromStdString(content_->label));
    const bool open = content_->isOpen;
    chip_->setStyleSheet(capsuleStyle("QLabel", Theme::color(open ? DovedeColor::positive : DovedeColor::accent),
                                      Theme::color(open ? DovedeColor::positiveWash : DovedeColor::accentWash), 4, 8));
    chip_->setAccessibleName(chip_->text());
    action_->setVisible(content_->action.has_value());
    action_->setText(QString::fromStdString(content_->actionTitle));
    action_->setAccessibleName(action_->text());
    action_->setEnabled(content_->actionEnabled);
}

void CollectiveResponsibilityControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    InspectorChrome::paintRounded(painter, rect(), 18, Theme::inset());
}

}  // namespace dovede::app
