#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QToolButton;
class QWidget;

// The dark chrome the tour's cards share: the card's rounded body with its stroke, its
// badge, its texts and its buttons, in the ink-on-inset colours of the coach.
namespace dovede::app::TourCardChrome {

// The soft shadow a card casts on what is under it, drawn by whoever paints under it.
struct Shadow {
    double radius;
    double opacity;
    double blur;
    double offsetY;
};

// The card's body, painted over the whole rectangle: the ink fill and the inset stroke.
void paintBody(QPainter& painter, const QRectF& rect, double radius);
// The branching badge, `side` points square: the symbol in ink on an inset square.
QWidget* badge(int side, double symbolPoints, double radius, QWidget* parent);
// A wrapping plain-text label in the inset colour at the opacity; `tracking` is added
// between letters, `lineGap` between wrapped lines.
QLabel* text(const QString& text, double points, int weight, double opacity, QWidget* parent, double tracking = 0,
             int lineGap = 0);
// The buttons show their titles as written: an `&` in a title is a character, never a
// keyboard mnemonic. Each is ringed while it has the keyboard.
// The primary button: inset fill, ink label.
QPushButton* primaryButton(const QString& title, QWidget* parent);
// A plain button of inset text at the opacity.
QPushButton* plainButton(const QString& title, double points, double opacity, QWidget* parent);
// The round close button: the cross in inset at 0.78 on a faint white disc.
QToolButton* closeButton(QWidget* parent);

}  // namespace dovede::app::TourCardChrome
