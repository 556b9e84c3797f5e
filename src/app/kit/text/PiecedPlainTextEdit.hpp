#pragma once

#include <QPlainTextEdit>
#include <QString>


#include "core/projections/inspector/TaskTextBounds.hpp"

class QTextCursor;

namespace dovede::app {

// A plain-text editor that stays quick on a long paragraph. Qt lays a paragraph out whole,
// again on every keystroke and resize, and a long unbroken one costs far more than its
// length; so a long paragraph is held as pieces of a bounded length (DisplayPieces), each
// laid out alone and joined back for `text()` and the clipboard: what is saved and copied
// is exactly what was set and typed, and a piece's end shows as a line's end. Arrow keys,
// Backspace and Delete step over the joins as if they were not there.
//
// With an addition rule set, whatever would go in (typing, a paste, a drop, an input
// method's text) is first put to the rule, which keeps only what fits, before it reaches
// the document: a 10 MB clipboard is cut before anything is laid out.
class PiecedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    using AdditionRule = TaskTextBounds::AdditionRule;

    explicit PiecedPlainTextEdit(QWidget* parent = nullptr);

    // The text as set and typed: the pieces joined, the paragraphs joined by the breaks
    // they were set or typed with (a line feed, a carriage return with or without one, a
    // paragraph separator, U+FDD0 or U+FDD1, each shown as a line's end).
    QString text() const;
    // Replaces the text (and its undo history); no rule applies.
    void setText(const QString& text);
    // Puts `added` in place of the selection, through the rule.
    void insertText(const QString& added);
    void setAdditionRule(AdditionRule rule) { rule_ = std::move(rule); }
    // Paragraphs made of more than one piece, for tests and benchmarks.
    int pieceCount() const;

Q_SIGNALS:
    // The rule left out part or all of an addition (told after what it kept went in); the
    // sentence says so.
    void additionCut(const QString& notice);

protected:
    // Adds `more` at the end as the same paragraph's next piece (a new paragraph after a
    // line break): a view that fills itself as it scrolls goes on where it stopped. No
    // rule applies and nothing enters the undo history.
    void appendText(QStringView more);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // How many units of `added` the rule keeps in place of the cursor's selection, and
    // the sentence that says so when it keeps less.
    qsizetype keptOf(const QString& added, const QTextCursor& at, QString& notice) const;
    // Puts the first `kept` units of `added` in place of the selection.
    void insertKept(const QString& added, qsizetype kept);
    // Writes `added` (line breaks as new paragraphs, long paragraphs as pieces) at the cursor.
    static void write(QTextCursor& cursor, QStringView added);
    // The selection's text as the person sees it: pieces joined.
    QString selectedText(const QTextCursor& cursor) const;

    AdditionRule rule_;
};

}  // namespace dovede::app
