#include "app/screens/tour/TourCardChrome.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/platform/Symbols.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app::TourCardChrome {

namespace {

QString rgba(const QColor& colour) { return colour.name(QColor::HexArgb); }

}  // namespace

void paintBody(QPainter& painter, const QRectF& rect, double radius) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(body, Theme::color(DovedeColor::ink, 0.97));
    painter.setPen(QPen(Theme::color(DovedeColor::inset, 0.25), 1));
    painter.drawPath(body);
}

QWidget* badge(int side, double symbolPoints, double radius, QWidget* parent) {
    auto* mark = new QLabel(parent);
    mark->setFixedSize(side, side);
    mark->setAlignment(Qt::AlignCenter);
    const int symbol = static_cast<int>(symbolPoints * 1.2);
    mark->setPixmap(Symbols::icon("arrow.triangle.branch").pixmap(symbol, symbol));
    mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                            .arg(rgba(Theme::inset()))
                            .arg(radius));
    mark->setAccessibleName(QString());
    return mark;
}

QLabel* text(const QString& content, double points, int weight, double opacity, QWidget* parent) {
    auto* label = KitLabels::make(content, Theme::font(points, static_cast<QFont::Weight>(weight)),
                                  Theme::color(DovedeColor::inset, opacity), parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* primaryButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(Theme::font(13, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setMinimumHeight(32);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                         " padding: 6px 14px; }")
                              .arg(rgba(Theme::inset()), rgba(Theme::ink())));
    return button;
}

QPushButton* plainButton(const QString& title, double points, double opacity, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(Theme::font(points, QFont::DemiBold));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 4px; }")
                              .arg(rgba(Theme::color(DovedeColor::inset, opacity))));
    return button;
}

}  // namespace dovede::app::TourCardChrome
