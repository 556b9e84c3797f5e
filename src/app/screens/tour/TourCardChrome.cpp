/*
 * Makes the parts the tour's cards share: the dark body, the badge, the texts and the buttons.
 * Nothing is kept between calls: `paintBody` draws with the caller's painter, and the other
 * functions return a new widget that belongs to the parent passed in. The caller lays the widget
 * out and connects its clicks. Colours come mostly from two theme colours, ink for the dark body
 * and inset for what stands on it, with the opacity setting how strongly a part shows.
 */
#include "app/screens/tour/TourCardChrome.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "app/kit/Theme.hpp"
#include "app/kit/text/ButtonText.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/platform/Symbols.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app::TourCardChrome {

namespace {

// Keeps the alpha, which a plain `name()` drops. Qt puts it first, as #AARRGGBB, and style sheets
// read it that way: white at alpha 128 becomes #80ffffff.
QString rgba(const QColor& colour) { return colour.name(QColor::HexArgb); }

// A symbol centred on a rounded square, drawn at the screen's own pixel density.
class CoachBadge : public QWidget {
public:
    // The symbol's side is 1.2 times its point size, cut to a whole number: 17 points give 20.4,
    // so 20.
    CoachBadge(int side, double symbolPoints, double radius, QWidget* parent)
        : QWidget(parent), symbolSide_(static_cast<int>(symbolPoints * 1.2)), radius_(radius) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(square, Theme::inset());
        // Fetched at each paint with the current pixel ratio, so the symbol stays sharp after a
        // move to another screen.
        const QPixmap symbol =
            Symbols::tinted("arrow.triangle.branch", symbolSide_, Theme::ink(), devicePixelRatioF());
        // A pixmap's size counts device pixels while the painter works in logical ones: 40 pixels
        // at ratio 2 are 20 wide, which in a badge of 38 leaves 9 on each side.
        const QSizeF shown = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), symbol);
    }

private:
    int symbolSide_;
    double radius_;
};

}  // namespace

// Leaves antialiasing on and its pen set on the caller's painter. It expects a painter without a
// brush, since `drawPath` would fill the body again with it.
void paintBody(QPainter& painter, const QRectF& rect, double radius) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // A line one wide is centred on its path, so the half-unit inset keeps all of it inside the
    // rectangle: at the left edge it covers 0 to 1.
    body.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(body, Theme::color(DovedeColor::ink, 0.97));
    painter.setPen(QPen(Theme::color(DovedeColor::inset, 0.25), 1));
    painter.drawPath(body);
}

QWidget* badge(int side, double symbolPoints, double radius, QWidget* parent) {
    return new CoachBadge(side, symbolPoints, radius, parent);
}

// `tracking` is in pixels, and 0 leaves the font's own spacing. `lineGap` takes effect only when
// the kit hands back a `WrappingLabel`.
QLabel* text(const QString& content, double points, int weight, double opacity, QWidget* parent, double tracking,
             int lineGap) {
    QFont font = Theme::font(points, static_cast<QFont::Weight>(weight));
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    auto* label = KitLabels::make(content, font, Theme::color(DovedeColor::inset, opacity), parent);
    // Wrapping is the default here; a caller that needs a single line turns it off on the returned
    // label.
    label->setWordWrap(true);
    if (auto* wrapping = dynamic_cast<WrappingLabel*>(label)) wrapping->setExtraLineSpacing(lineGap);
    return label;
}

// The focus ring must not change the button's size: its border of 2 is taken off the padding, 6
// and 12 becoming 4 and 10. The pressed rule follows the hover rule because both match during a
// press and the later one wins.
QPushButton* primaryButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(buttonText(title), parent);
    button->setAccessibleName(title);
    button->setFont(Theme::font(13, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog a push button would otherwise become an auto-default one and could answer
    // Return.
    button->setAutoDefault(false);
    button->setMinimumHeight(32);
    // Lighter under the pointer, darker while pressed, ringed while it has the keyboard: in
    // the accent, inside the light fill, where it stands out (the dark card around would
    // swallow it).
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 9px;"
                                         " padding: 6px 12px; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; padding: 4px 10px; }")
                              .arg(rgba(Theme::inset()), rgba(Theme::ink()), rgba(Theme::inset().lighter(106)),
                                   rgba(Theme::inset().darker(112)), rgba(Theme::focusRing())));
    return button;
}

QPushButton* plainButton(const QString& title, double points, double opacity, QWidget* parent) {
    auto* button = new QPushButton(buttonText(title), parent);
    button->setAccessibleName(title);
    button->setFont(Theme::font(points, QFont::DemiBold));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // No fill of its own: its ring is drawn light, as its text is, on the dark card.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                         " border-radius: 7px; padding: 5px 6px; }"
                                         "QPushButton:hover { color: %2; background: %3; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; padding: 3px 4px; }")
                              .arg(rgba(Theme::color(DovedeColor::inset, opacity)),
                                   rgba(Theme::color(DovedeColor::inset, std::min(1.0, opacity + 0.2))),
                                   rgba(Theme::color(DovedeColor::inset, 0.08)), rgba(Theme::color(DovedeColor::inset, 0.14)),
                                   rgba(Theme::focusRingOnDark())));
    return button;
}

// The parent must not be null, as its pixel ratio is read for the icon. The radius of 14, half the
// fixed side of 28, makes the button a circle, and the fixed size holds when the focus border
// appears.
QToolButton* closeButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setFixedSize(28, 28);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    const int side = 12;
    button->setIcon(QIcon(Symbols::tinted("xmark", side, Theme::color(DovedeColor::inset, 0.78), parent->devicePixelRatioF())));
    button->setIconSize(QSize(side, side));
    button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,26); border: none; border-radius: 14px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,46); }"
                                         "QToolButton:pressed { background: rgba(255,255,255,66); }"
                                         "QToolButton:focus { border: 2px solid %1; }")
                              .arg(rgba(Theme::focusRingOnDark())));
    return button;
}

}  // namespace dovede::app::TourCardChrome
