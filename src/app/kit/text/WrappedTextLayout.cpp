#include "app/kit/text/WrappedTextLayout.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace dovede::app::WrappedTextLayout {

namespace {

// Characters laid out at once: many lines' worth at any width a window offers, so that most
// of a window's lines are kept, and few enough that the look-ahead inside it stays cheap.
constexpr qsizetype windowCharacters = 512;
// What one line that is cut with an ellipsis may be measured from.
constexpr qsizetype elidedLineCharacters = 2048;

constexpr QChar ellipsis(0x2026);

struct Piece {
    qsizetype start = 0;
    qsizetype length = 0;
};

// One line holding `rest`, cut with an ellipsis at `width`; `cut` says text follows `rest`.
QString elidedLine(const QString& rest, bool cut, const QFontMetrics& metrics, int width) {
    const QString line = rest.simplified();
    const QString elided = metrics.elidedText(line, Qt::ElideRight, width);
    if (!cut || elided != line) return elided;
    return metrics.elidedText(line + ellipsis, Qt::ElideRight, width);
}

}  // namespace

QString measuredPrefix(const QString& text, qsizetype characters) {
    if (text.size() <= characters) return text;
    qsizetype end = characters;
    if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end);
}

Lines layOut(const QString& text, const QFont& font, int width, int maximumLines) {
    Lines result;
    if (text.isEmpty() || width <= 0) return result;
    const QFontMetrics metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype span = windowCharacters;
    std::vector<Piece> pieces;
    while (start < size) {
        qsizetype end = std::min(size, start + span);
        if (end < size && text.at(end - 1).isHighSurrogate()) ++end;
        const bool reachesEnd = end == size;
        QTextLayout layout(text.mid(start, end - start), font);
        layout.setTextOption(option);
        pieces.clear();
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            pieces.push_back({start + line.textStart(), line.textLength()});
        }
        layout.endLayout();
        result.work += (end - start) * static_cast<qint64>(pieces.size());
        // The window's last line may go on past the window: it is laid out again with the
        // next window, unless the window holds the rest of the text.
        const std::size_t kept = reachesEnd ? pieces.size() : pieces.size() - 1;
        if (kept == 0 || pieces.empty()) {
            if (pieces.empty()) break;
            // One line longer than the window: a wider window finds where it ends.
            span *= 2;
            continue;
        }
        for (std::size_t index = 0; index < kept; ++index) {
            const Piece& piece = pieces[index];
            if (maximumLines > 0 && result.lines.size() == maximumLines - 1) {
                const bool last = reachesEnd && index + 1 == pieces.size();
                if (last) {
                    result.lines.append(text.mid(piece.start).trimmed());
                    return result;
                }
                // The last allowed line takes the rest of the text, cut to the width.
                const QString rest = measuredPrefix(text.mid(piece.start, elidedLineCharacters + 1), elidedLineCharacters);
                result.lines.append(elidedLine(rest, piece.start + rest.size() < size, metrics, width));
                result.elided = true;
                return result;
            }
            result.lines.append(text.mid(piece.start, piece.length).trimmed());
        }
        const Piece& lastKept = pieces[kept - 1];
        start = lastKept.start + lastKept.length;
        if (reachesEnd) break;
        span = windowCharacters;
    }
    return result;
}

}  // namespace dovede::app::WrappedTextLayout
