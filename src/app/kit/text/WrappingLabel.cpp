#include "app/kit/text/WrappingLabel.hpp"

#include "app/kit/text/WrappedTextLayout.hpp"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace dovede::app {

namespace {

// A wrapped label asks for about this many average characters of width before it wraps.
constexpr int preferredWrapCharacters = 48;
// A line is measured from at most this many characters: more is wider than any screen.
constexpr qsizetype measuredCharacters = 1024;

}  // namespace

WrappingLabel::WrappingLabel(QWidget* parent) : WrappingLabel(QString(), parent) {}

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
}

void WrappingLabel::setMaximumLines(int lines) {
    if (lines == maximumLines_) return;
    maximumLines_ = std::max(0, lines);
    forget();
    updateGeometry();
    update();
}

void WrappingLabel::setExtraLineSpacing(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == extraLineSpacing_) return;
    extraLineSpacing_ = pixels;
    updateGeometry();
    update();
}

void WrappingLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) forget();
    QLabel::changeEvent(event);
}

void WrappingLabel::forget() const {
    for (auto& entry : cached_) entry.width = -1;
    selectableHeights_.forget();
}

const WrappingLabel::Lines& WrappingLabel::linesFor(int width) const {
    const QString& shown = text();
    const bool wrapped = wordWrap();
    for (const auto& entry : cached_) {
        if (entry.width == width && entry.wrapped == wrapped && entry.text == shown) return entry.lines;
    }
    auto& slot = cached_[next_];
    next_ = (next_ + 1) % cached_.size();
    slot.width = width;
    slot.wrapped = wrapped;
    slot.text = shown;
    slot.lines = Lines{};
    Lines& result = slot.lines;
    if (shown.isEmpty() || width <= 0) return result;
    if (!wrapped) {
        // One line: the text's own line breaks read as spaces. Only as much of it as a
        // screen could show is measured; the rest is cut in any case.
        const QFontMetrics metrics = fontMetrics();
        QString line = WrappedTextLayout::measuredPrefix(shown, measuredCharacters);
        const bool cut = line.size() < shown.size();
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString elided = metrics.elidedText(line, Qt::ElideRight, width);
        if (cut && elided == line) elided = metrics.elidedText(line + QChar(0x2026), Qt::ElideRight, width);
        result.elided = elided != line || cut;
        result.lines.append(elided);
        return result;
    }
    auto laidOut = WrappedTextLayout::layOut(shown, font(), width, maximumLines_);
    result.lines = std::move(laidOut.lines);
    result.elided = laidOut.elided;
    return result;
}

int WrappingLabel::textWidth() const { return std::max(0, contentsRect().width()); }

QStringList WrappingLabel::visibleLines() const { return linesFor(textWidth()).lines; }

bool WrappingLabel::isElided() const { return linesFor(textWidth()).elided; }

bool WrappingLabel::drawnByQLabel() const {
    // Selectable text keeps QLabel's own drawing, which shows the selection; it still
    // never asks for more than a few characters of width.
    return textInteractionFlags() != Qt::NoTextInteraction;
}

int WrappingLabel::heightForWidth(int width) const {
    if (drawnByQLabel()) {
        return selectableHeights_.height(width, text(), contentsMargins(),
                                         [&] { return QLabel::heightForWidth(width); });
    }
    const QMargins margins = contentsMargins();
    const int inner = std::max(0, width - margins.left() - margins.right());
    const auto lineCount = text().isEmpty() ? 0 : std::max<qsizetype>(1, linesFor(inner).lines.size());
    const int gaps = std::max(0, static_cast<int>(lineCount) - 1) * extraLineSpacing_;
    return static_cast<int>(lineCount) * fontMetrics().lineSpacing() + gaps + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const {
    if (drawnByQLabel()) return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    QString line = WrappedTextLayout::measuredPrefix(text(), measuredCharacters);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Rounded up, and a point more: a text measured at exactly its width is elided when
    // drawn on a scaled screen, where advances are fractional.
    // The line layout counts the last glyph's overhang (an italic's slant) as part of the
    // line, so a width of the advances alone would break an italic title's last word.
    const QFontMetricsF exact(font());
    const qreal overhang = line.isEmpty() ? 0 : std::max<qreal>(0, -exact.rightBearing(line.back()));
    int width = static_cast<int>(std::ceil(exact.horizontalAdvance(line) + overhang)) + 1;
    if (wordWrap()) width = std::min(width, preferredWrapCharacters * metrics.averageCharWidth());
    width += margins.left() + margins.right();
    const int height = wordWrap() ? heightForWidth(width)
                                  : (text().isEmpty() ? 0 : metrics.lineSpacing()) + margins.top() + margins.bottom();
    return {width, height};
}

QSize WrappingLabel::minimumSizeHint() const {
    // Never wider than a few characters: the container decides the width, the text follows.
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    const int natural = metrics.horizontalAdvance(WrappedTextLayout::measuredPrefix(text(), 64));
    const int width = std::min(natural, 3 * metrics.horizontalAdvance(QChar(0x2026))) + margins.left() + margins.right();
    const int height = (text().isEmpty() ? 0 : metrics.lineSpacing()) + margins.top() + margins.bottom();
    if (drawnByQLabel()) return {width, QLabel::minimumSizeHint().height()};
    return {width, height};
}

void WrappingLabel::paintEvent(QPaintEvent* event) {
    if (text().isEmpty() || drawnByQLabel()) {
        // A picture, if any, is QLabel's to draw.
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QRect area = contentsRect();
    const int lineHeight = fontMetrics().lineSpacing();
    const QStringList lines = linesFor(area.width()).lines;
    const int blockHeight =
        static_cast<int>(lines.size()) * lineHeight + std::max(0, static_cast<int>(lines.size()) - 1) * extraLineSpacing_;
    int y = area.top();
    if (alignment() & Qt::AlignVCenter) y += std::max(0, (area.height() - blockHeight) / 2);
    if (alignment() & Qt::AlignBottom) y += std::max(0, area.height() - blockHeight);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         static_cast<int>((horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter |
                                          Qt::TextSingleLine),
                         line);
        y += lineHeight + extraLineSpacing_;
    }
}

}  // namespace dovede::app
