/*
 * Paints the tile that stands for a new project and eases its look between rest and hover. Pointer
 * events set the target of the eased amount, whose callback asks for repaints, and each paint
 * blends the two looks by the amount reached so far. The keyboard's ring is a separate flag set
 * from outside, since the tile takes no focus itself.
 */
#include "app/screens/switcher/NewProjectTileView.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/switcher/SwitcherTileLook.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"

namespace dovede::app {

namespace {

namespace P = ProjectSwitcherPresentation;

using namespace SwitcherTileLook;

constexpr int plusSquare = 38;
constexpr int plusSize = 21;

}  // namespace

NewProjectTileView::NewProjectTileView(Scheduler* scheduler, QWidget* parent)
    : QAbstractButton(parent), hover_(hoverSeconds, [this] {
          update();
          // The look has a shadow that paintEvent() does not draw, and a widget cannot paint
          // beyond its own rectangle. The parent is therefore asked to repaint the tile's place
          // and 24 pixels around it.
          if (parentWidget()) parentWidget()->update(geometry().adjusted(-24, -24, 24, 24));
      }) {
    hover_.setScheduler(scheduler);
    setObjectName("projectSwitcherNewProject");
    // The size is passed along with the data, so the title needs no closing null.
    setText(QString::fromUtf8(P::newProjectTitle.data(), static_cast<qsizetype>(P::newProjectTitle.size())));
    setAccessibleName(text());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

// An amount of 0 gives the resting look and 1 the hovered one. The line width is 1 in both, which
// paintEvent() relies on.
ProjectSwitcherCardLook NewProjectTileView::look() const {
    const auto rest = P::newProjectTileLook(false);
    const auto hovered = P::newProjectTileLook(true);
    const double amount = hover_.value();
    return {mix(rest.fill, hovered.fill, amount),
            mix(rest.stroke, hovered.stroke, amount),
            1,
            mix(rest.shadowOpacity, hovered.shadowOpacity, amount),
            mix(rest.shadowRadius, hovered.shadowRadius, amount),
            mix(rest.shadowOffsetY, hovered.shadowOffsetY, amount)};
}

QSize NewProjectTileView::sizeHint() const {
    return {static_cast<int>(P::cardWidth), static_cast<int>(P::cardHeight)};
}

void NewProjectTileView::setKeyboardRing(bool ringed) {
    if (ringed == ringed_) return;
    ringed_ = ringed;
    update();
}

// hovered_ changes at once, while hover_ takes its time to reach the target; isHovered() can thus
// be true while look() is still near rest.
void NewProjectTileView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    hover_.moveTowards(1);
    QAbstractButton::enterEvent(event);
}

void NewProjectTileView::leaveEvent(QEvent* event) {
    hovered_ = false;
    hover_.moveTowards(0);
    QAbstractButton::leaveEvent(event);
}

void NewProjectTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto current = look();
    QPainterPath path;
    // Half a pixel of inset keeps the whole 1-pixel outline inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, Theme::color(current.fill));
    painter.setPen(QPen(Theme::color(current.stroke), 1));
    painter.drawPath(path);
    if (ringed_) SwitcherTileLook::paintKeyboardRing(painter, QRectF(rect()), radius);

    const QFont titleFont = Theme::font(14, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    // The square, the gap and the title are centred as one column. The plus of 21 has 8.5 pixels
    // around it in its square of 38.
    const int columnHeight = plusSquare + spacing + titleMetrics.height();
    const int top = (height() - columnHeight) / 2;
    const QRectF square((width() - plusSquare) / 2.0, top, plusSquare, plusSquare);
    QPainterPath squarePath;
    squarePath.addRoundedRect(square, 12, 12);
    painter.fillPath(squarePath, Theme::accentWash());
    const QPixmap plus = Symbols::tinted("plus", plusSize, Theme::accent(), devicePixelRatioF());
    if (!plus.isNull()) {
        painter.drawPixmap(QPointF(square.center().x() - plusSize / 2.0, square.center().y() - plusSize / 2.0), plus);
    }
    painter.setFont(titleFont);
    painter.setPen(Theme::ink());
    painter.drawText(QRect(0, top + plusSquare + spacing, width(), titleMetrics.height()), Qt::AlignCenter, text());
}

}  // namespace dovede::app
