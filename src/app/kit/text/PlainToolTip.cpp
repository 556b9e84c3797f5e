#include "app/kit/text/PlainToolTip.hpp"

#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace dovede::app::PlainToolTip {

namespace {

// A tooltip is read at a glance: a few lines of a few hundred characters at most. A whole
// pasted file as a name would otherwise make a tooltip wider or taller than any screen.
constexpr qsizetype shownCharacters = 400;
constexpr qsizetype lineCharacters = 80;
constexpr qsizetype shownLines = 8;

constexpr QChar ellipsis(0x2026);

// Where a line of at most `lineCharacters` starting at `start` ends: after its last space
// when it has one, otherwise at the limit (never between the halves of a surrogate pair).
qsizetype lineEnd(const QString& paragraph, qsizetype start) {
    const qsizetype limit = start + lineCharacters;
    if (limit >= paragraph.size()) return paragraph.size();
    for (qsizetype at = limit; at > start; --at) {
        if (paragraph.at(at) == QLatin1Char(' ')) return at;
    }
    return paragraph.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

}  // namespace

QString shown(const QString& text) {
    QString kept = text;
    bool cut = false;
    if (kept.size() > shownCharacters) {
        qsizetype end = shownCharacters;
        if (kept.at(end - 1).isHighSurrogate()) --end;
        kept.truncate(end);
        cut = true;
    }
    QStringList lines;
    for (const QString& paragraph : kept.split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        do {
            const qsizetype end = lineEnd(paragraph, start);
            lines.append(paragraph.mid(start, end - start));
            start = end;
            // The space a line breaks at is the line break.
            if (start < paragraph.size() && paragraph.at(start) == QLatin1Char(' ')) ++start;
        } while (start < paragraph.size());
    }
    if (lines.size() > shownLines) {
        lines.resize(shownLines);
        cut = true;
    }
    if (cut) lines.back() += ellipsis;
    return lines.join(QLatin1Char('\n'));
}

QString text(const QString& text) {
    const QString bounded = shown(text);
    // The tooltip label makes the same guess, so text that passes it is drawn as written.
    if (!Qt::mightBeRichText(bounded)) return bounded;
    return Qt::convertFromPlainText(bounded, Qt::WhiteSpaceNoWrap);
}

void set(QWidget* widget, const QString& text) { widget->setToolTip(PlainToolTip::text(text)); }

}  // namespace dovede::app::PlainToolTip
