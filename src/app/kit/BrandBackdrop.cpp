/*
 * Paints the backdrop as layers over the same bounds: an opaque base, the picture if asked for,
 * then a veil across and a veil down. Each layer hides those beneath it by its own alpha, so their
 * order decides the result. The caller's painter state is saved first and restored at the end.
 */
#include "app/kit/BrandBackdrop.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace dovede::app::BrandBackdrop {

namespace {

QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(r, g, b, a); }

// The picture: a few large, soft shapes in muted earth tones, shifted 120 to the left.
// It is drawn at the opacity, saturation and contrast the backdrop gives it.
void paintPicture(QPainter& painter, const QRectF& bounds) {
    QLinearGradient fallback(bounds.topLeft(), bounds.bottomRight());
    fallback.setColorAt(0, rgb(0.8, 0.78, 0.72));
    fallback.setColorAt(1, rgb(0.95, 0.93, 0.88));
    painter.fillRect(bounds, fallback);

    const QPointF shift(-120, 0);
    struct Blob {
        double x, y, radius;
        QColor color;
    };
    const Blob blobs[] = {
        {0.22, 0.30, 0.42, rgb(0.70, 0.66, 0.58, 0.55)},
        {0.38, 0.62, 0.36, rgb(0.74, 0.72, 0.64, 0.50)},
        {0.12, 0.78, 0.30, rgb(0.66, 0.63, 0.57, 0.45)},
        {0.55, 0.20, 0.28, rgb(0.82, 0.78, 0.70, 0.40)},
    };
    // Radii follow the longer side, while the shift stays a fixed 120. For bounds of 1600 by 900
    // at the origin, the first blob has radius 672 and its centre at x 352 - 120 = 232, y 270.
    const double scale = std::max(bounds.width(), bounds.height());
    for (const auto& blob : blobs) {
        const QPointF centre(bounds.left() + blob.x * bounds.width(), bounds.top() + blob.y * bounds.height());
        QRadialGradient gradient(centre + shift, blob.radius * scale);
        gradient.setColorAt(0, blob.color);
        QColor edge = blob.color;
        // A gradient carries its last colour on past its radius, so alpha 0 here leaves the rest
        // of bounds as it was, though fillRect covers all of it.
        edge.setAlphaF(0);
        gradient.setColorAt(1, edge);
        painter.fillRect(bounds, gradient);
    }
}

}  // namespace

void paint(QPainter& painter, const QRectF& bounds, bool withPicture) {
    painter.save();
    painter.fillRect(bounds, rgb(0.91, 0.88, 0.82));
    if (withPicture) {
        // Multiplies each alpha in the picture: the first blob's 0.55 becomes about 0.31 at its
        // centre. It is set back to 1 afterwards, or the veils would be thinned too.
        painter.setOpacity(0.56);
        paintPicture(painter, bounds);
        painter.setOpacity(1);
    }
    const QColor warm = rgb(0.965, 0.95, 0.91);
    QLinearGradient across(bounds.topLeft(), bounds.topRight());
    across.setColorAt(0, rgb(1, 1, 1, 0.02));
    across.setColorAt(1.0 / 3, QColor::fromRgbF(warm.redF(), warm.greenF(), warm.blueF(), 0.28));
    across.setColorAt(2.0 / 3, QColor::fromRgbF(warm.redF(), warm.greenF(), warm.blueF(), 0.82));
    across.setColorAt(1, QColor::fromRgbF(warm.redF(), warm.greenF(), warm.blueF(), 0.98));
    painter.fillRect(bounds, across);
    // Lies over the first veil: at the bottom right the two let through 0.02 x 0.14, under 0.3
    // percent, of the layers below.
    QLinearGradient down(bounds.topLeft(), bounds.bottomLeft());
    down.setColorAt(0, rgb(1, 1, 1, 0.1));
    down.setColorAt(0.5, rgb(0.97, 0.955, 0.925, 0.28));
    down.setColorAt(1, rgb(0.93, 0.9, 0.84, 0.86));
    painter.fillRect(bounds, down);
    painter.restore();
}

}  // namespace dovede::app::BrandBackdrop
