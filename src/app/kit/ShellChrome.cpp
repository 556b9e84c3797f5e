/*
 * Draws rounded boxes with outlines and soft shadows through a caller's painter. A shadow starts
 * as a black rounded shape in an image; its alpha is box-blurred, coloured and kept in Qt's pixmap
 * cache under the values it was made from. paintShadow then blits that pixmap, or stretches its
 * middle when the rectangle is longer than the size limit. The card and inset painters lay the
 * shadow first and the fill and outline over it, so the order of those calls matters.
 */
#include "app/kit/ShellChrome.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/kit/Theme.hpp"

namespace dovede::app::ShellChrome {

namespace {

// One pass of a box blur over the alpha channel, horizontally or vertically.
void boxBlurPass(std::vector<float>& alpha, int width, int height, int radius, bool horizontal) {
    // Results go to a second buffer because the running sum below still needs the unblurred sample
    // when it leaves the window.
    std::vector<float> out(alpha.size());
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // The window holds the pixel and `radius` neighbours on each side, so a radius of 1 averages 3
    // samples.
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float {
            // Outside the image counts as transparent, which lets the shadow fade out towards the
            // border.
            if (i < 0 || i >= length) return 0.0f;
            return horizontal ? alpha[static_cast<std::size_t>(line * width + i)]
                              : alpha[static_cast<std::size_t>(i * width + line)];
        };
        // The first window is summed in full; after that each step adds one sample and drops one,
        // so the cost per pixel does not grow with the radius. With radius 1, a line of 0, 3, 0
        // has sums 3, 3, 3 and becomes 1, 1, 1.
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < length; ++i) {
            const std::size_t index = horizontal ? static_cast<std::size_t>(line * width + i)
                                                 : static_cast<std::size_t>(i * width + line);
            out[index] = sum * scale;
            // Moves the window from i to i + 1: the sample at i + radius + 1 enters and the one at
            // i - radius leaves.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
    alpha.swap(out);
}

// The shadow of a `size` rounded rectangle, blurred, padded by `pad` on every side.
// The largest side a shadow pixmap is made at; longer sides stretch its middle.
constexpr int shadowSliceLimit = 384;

QPixmap shadowPixmap(const QSize& size, double radius, const QColor& color, double blur, int pad) {
    // `pad` is not part of the key: paintShadow derives it from `blur`, so equal blurs have equal
    // pads. A caller with a pad of its own would have to add it here, or it could be given a
    // pixmap of the wrong size.
    const QString key = QStringLiteral("dovede-shadow-%1x%2-%3-%4-%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(color.rgba(), 0, 16)
                            .arg(blur);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;

    const int width = size.width() + 2 * pad;
    const int height = size.height() + 2 * pad;
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The shape is opaque black because only its coverage is read back; the real colour and
        // opacity are applied after the blur.
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(pad, pad, size.width(), size.height()), radius, radius);
    }
    std::vector<float> alpha(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y * width + x)] = qAlpha(row[x]) / 255.0f;
    }
    // Three box passes approximate a Gaussian whose spread matches the design's blur.
    const int boxRadius = std::max(1, static_cast<int>(std::lround(blur / 2.0)));
    // Each pass widens the shape by the box radius. A blur of 16 gives a radius of 8 and a spread
    // of 24 over three passes, which fits the pad of 26; a blur of 2 spreads by 3 within a pad of
    // 5.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, width, height, boxRadius, true);
        boxBlurPass(alpha, width, height, boxRadius, false);
    }
    QImage blurred(width, height, QImage::Format_ARGB32_Premultiplied);
    const float baseAlpha = static_cast<float>(color.alphaF());
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(blurred.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The running sums can drift slightly past 0 or 1 in float arithmetic, hence the clamp
            // before the conversion to a byte.
            const float a = std::clamp(alpha[static_cast<std::size_t>(y * width + x)] * baseAlpha, 0.0f, 1.0f);
            // The image format holds premultiplied pixels, so the colour has to be scaled by its
            // alpha; plain values would show too bright at the soft edge.
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), static_cast<int>(std::lround(a * 255))));
        }
    }
    cached = QPixmap::fromImage(blurred);
    QPixmapCache::insert(key, cached);
    return cached;
}

// Fill first, then the outline over it, between save and restore so the caller's pen, brush and
// hints survive.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    // A 1-point line centred on the outline: half inside, half outside the fill.
    QPen pen(stroke, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

}  // namespace

// These follow the hovered shadow in paintCard: a blur of 16 on every side, moved down 8, leaves
// 16 - 8 = 8 above and 16 + 8 = 24 below. Change the two together.
QMarginsF cardShadowMargins() { return QMarginsF(16, 8, 16, 24); }
// The same sum for paintInset's shadow, blur 2 moved down 1: 2 at the sides, 1 above, 3 below.
QMarginsF insetShadowMargins() { return QMarginsF(2, 1, 2, 3); }

void paintShadow(QPainter& painter, const QRectF& rect, double radius, double opacity, double blur, double offsetY) {
    paintShadow(painter, rect, radius, Theme::shadow(opacity), blur, offsetY);
}

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double blur, double offsetY) {
    // Room for the spread of the three blur passes, with 2 spare pixels.
    const int pad = static_cast<int>(std::ceil(blur * 1.5)) + 2;
    const QSize size(static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
    // A side that rounds to zero has no shadow; without this test an empty shape would be blurred
    // and cached.
    if (size.isEmpty()) return;
    const QPointF origin(rect.x() - pad, rect.y() - pad + offsetY);
    // Past its corners a shadow is the same all along an edge, so a long card's shadow is
    // made at a bounded size and its middle stretched: a pixmap many screens tall would
    // not fit the pixmap cache and be blurred again at every paint.
    const QSize made(std::min(size.width(), shadowSliceLimit), std::min(size.height(), shadowSliceLimit));
    const QPixmap pixmap = shadowPixmap(made, radius, color, blur, pad);
    if (made == size) {
        painter.drawPixmap(origin, pixmap);
        return;
    }
    // Nine slices: the source split at its middle row and column, which stretch.
    const int splitX = pad + made.width() / 2;
    // For a 200 by 1000 rectangle with a blur of 16, the pixmap is made at 200 by 384 with a pad
    // of 26: splitY is 26 + 192 = 218, sourceHeight 436 and extraY 616.
    const int splitY = pad + made.height() / 2;
    const int sourceWidth = made.width() + 2 * pad;
    const int sourceHeight = made.height() + 2 * pad;
    const int extraX = size.width() - made.width();
    const int extraY = size.height() - made.height();
    // Offset and length of each slice in the pixmap. The middle one is a single pixel wide, so
    // stretching it repeats one value and shows no blur steps.
    const std::array<std::pair<int, int>, 3> columns{{{0, splitX}, {splitX, 1}, {splitX + 1, sourceWidth - splitX - 1}}};
    const std::array<std::pair<int, int>, 3> rows{{{0, splitY}, {splitY, 1}, {splitY + 1, sourceHeight - splitY - 1}}};
    const std::array<std::pair<double, double>, 3> targetColumns{
        {{0, splitX}, {splitX, 1.0 + extraX}, {splitX + 1.0 + extraX, sourceWidth - splitX - 1.0}}};
    // The same slices on the target, where the middle takes up all the extra length. In the
    // example above the rows are 218, 617 and 217 high, together 1052, which is the 1000 of the
    // rectangle plus a pad of 26 at both ends.
    const std::array<std::pair<double, double>, 3> targetRows{
        {{0, splitY}, {splitY, 1.0 + extraY}, {splitY + 1.0 + extraY, sourceHeight - splitY - 1.0}}};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const QRect source(columns[column].first, rows[row].first, columns[column].second, rows[row].second);
            const QRectF target(origin.x() + targetColumns[column].first, origin.y() + targetRows[row].first,
                                targetColumns[column].second, targetRows[row].second);
            if (source.isEmpty() || target.isEmpty()) continue;
            painter.drawPixmap(target, pixmap, QRectF(source));
        }
    }
}

void paintCard(QPainter& painter, const QRectF& rect, bool hover) {
    // Both shadows go under the fill; the hovered one is wider and lower, which makes the card
    // seem to rise.
    if (hover) {
        paintShadow(painter, rect, DovedeMetric::cardRadius, 0.10, 16, 8);
    } else {
        paintShadow(painter, rect, DovedeMetric::cardRadius, 0.05, 2, 1);
    }
    fillRounded(painter, rect, DovedeMetric::cardRadius, hover ? Theme::cardHover() : Theme::card(), Theme::whiteStroke(0.18));
}

void paintInset(QPainter& painter, const QRectF& rect) {
    paintShadow(painter, rect, DovedeMetric::insetRadius, 0.03, 2, 1);
    fillRounded(painter, rect, DovedeMetric::insetRadius, Theme::inset(), Theme::whiteStroke(0.24));
}

void paintField(QPainter& painter, const QRectF& rect) {
    fillRounded(painter, rect, Theme::fieldRadius, Theme::field(), Theme::fieldBorder());
}

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::focusRing(), 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-point pen is centred on its path, so moving the path in by 1 keeps the whole ring
    // inside `rect`. The radius shrinks by the same 1 to stay parallel to the corner, and stops at
    // 0 for square controls.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), std::max(radius - 1, 0.0), std::max(radius - 1, 0.0));
    painter.restore();
}

void paintSubsectionBox(QPainter& painter, const QRectF& rect, const QRectF& exposed) {
    // Cut edges lie a corner and the outline's width beyond the exposed part, so what shows
    // of them is straight, as the whole box's edges are there.
    const double reach = Theme::subsectionRadius + 2;
    QRectF drawn = rect;
    // Only the vertical extent is cut. With a radius of 16 the reach is 18, so a box from 0 to
    // 5000 exposed from 1000 to 1200 is drawn from 982 to 1218.
    drawn.setTop(std::max(rect.top(), exposed.top() - reach));
    drawn.setBottom(std::min(rect.bottom(), exposed.bottom() + reach));
    // The exposed part lies wholly above or below the box, so the cut edges have crossed.
    if (drawn.height() <= 0) return;
    fillRounded(painter, drawn, Theme::subsectionRadius, Theme::color(DovedeColor::inset, 0.72), Theme::whiteStroke(0.3));
}

}  // namespace dovede::app::ShellChrome
