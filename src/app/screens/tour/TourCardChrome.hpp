#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QWidget;

// The dark chrome the tour's cards share: the card's rounded body with its stroke, its
// badge, its texts and its buttons, in the ink-on-inset colours of the coach.
namespace dovede::app::TourCardChrome {

// The card's body, painted over the whole rectangle: the ink fill and the inset stroke.
void paintBody(QPainter& painter, const QRectF& rect, double radius);
// The branching badge, `side` points square.
QWidget* badge(int side, double symbolPoints, double radius, QWidget* parent);
// A wrapping plain-text label in the inset colour at the opacity.
QLabel* text(const QString& text, double points, int weight, double opacity, QWidget* parent);
// The primary button: inset fill, ink label.
QPushButton* primaryButton(const QString& title, QWidget* parent);
// A plain button of inset text at the opacity.
QPushButton* plainButton(const QString& title, double points, double opacity, QWidget* parent);

}  // namespace dovede::app::TourCardChrome
