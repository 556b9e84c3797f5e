#pragma once

#include <QString>
#include <QStringList>

class QFont;

namespace dovede::app::WrappedTextLayout {

// The lines of a plain text wrapped to a width: breaks between words and, inside a word
// longer than the width, anywhere. With `maximumLines` above 0 the last allowed line takes
// the rest of the text, cut with an ellipsis.
//
// Qt's line layout looks ahead to the end of the word it is placing for every line it
// makes, so one layout of a long unbroken run (a pasted hash, a hostile server sentence)
// costs its length squared. The text is therefore laid out a window at a time: every line
// a window completes is kept, and the window's last line, which the text beyond the window
// may still lengthen, is laid out again at the start of the next window. The work is then
// linear in the length of the text whatever it holds.
struct Lines {
    QStringList lines;
    bool elided = false;
    // Characters handed to the line layout, each counted once for every line asked of the
    // layout that held it: a bound on the look-ahead the layout may do, for tests and
    // benchmarks.
    qint64 work = 0;
};

Lines layOut(const QString& text, const QFont& font, int width, int maximumLines);

// At most `characters` of `text` (never splitting a surrogate pair), for measuring and
// eliding one line: a line longer than a screen is cut anyway.
QString measuredPrefix(const QString& text, qsizetype characters);

}  // namespace dovede::app::WrappedTextLayout
