/*
 * Paints a capsule in the accent wash with a tinted symbol at the left and one line of text after
 * it. The size hint and the painting build on the same padding, icon and gap constants, so a pill
 * at its hinted width shows the whole text and a narrower one elides it.
 */
#include "app/kit/RelationshipPill.hpp"

#include <QPainter>

#include "app/platform/Symbols.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

constexpr int pillHorizontalPadding = 9;
constexpr int pillVerticalPadding = 5;
constexpr int pillIconSize = 13;
constexpr int pillIconGap = 5;

}  // namespace

RelationshipPill::RelationshipPill(const QString& text, std::string systemImage, QWidget* parent)
    : QWidget(parent), text_(text), systemImage_(std::move(systemImage)) {
    setObjectName("relationshipPill");
    setAccessibleName(text);
    setFont(Theme::font(12.5, QFont::Medium));
}

QSize RelationshipPill::sizeHint() const {
    const int height = std::max(pillIconSize, fontMetrics().height()) + 2 * pillVerticalPadding;
    // The fixed part is 2 * 9 + 13 + 5 = 36, so a text 60 wide asks for 96.
    return QSize(2 * pillHorizontalPadding + pillIconSize + pillIconGap + fontMetrics().horizontalAdvance(text_), height);
}

void RelationshipPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accentWash());
    // Half the height as the radius turns both ends into half circles.
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const QPixmap icon = Symbols::tinted(systemImage_, pillIconSize, Theme::accent(), devicePixelRatioF());
    painter.drawPixmap(QPointF(pillHorizontalPadding, (height() - pillIconSize) / 2.0), icon);
    painter.setPen(Theme::accent());
    painter.setFont(font());
    // Text starts at 9 + 13 + 5 = 27.
    const int textX = pillHorizontalPadding + pillIconSize + pillIconGap;
    painter.drawText(QRect(textX, 0, width() - textX - pillHorizontalPadding, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, width() - textX - pillHorizontalPadding));
}

}  // namespace dovede::app
