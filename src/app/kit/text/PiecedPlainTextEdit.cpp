#include "app/kit/text/PiecedPlainTextEdit.hpp"

#include "app/kit/text/QtText.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "core/projections/text/DisplayPieces.hpp"

namespace dovede::app {

namespace {

// Marks a block that goes on the paragraph before it: the piece's start is no line break.
// A block's format lives in the document, so undo and redo keep the mark with its block,
// and a block merged into the one before it takes that one's mark.
constexpr int continuesParagraph = QTextFormat::UserProperty + 41;

bool continues(const QTextBlock& block) { return block.blockFormat().boolProperty(continuesParagraph); }

QTextBlockFormat pieceFormat() {
    QTextBlockFormat format;
    format.setProperty(continuesParagraph, true);
    return format;
}

// The document makes a paragraph of a carriage return, a paragraph separator and the two
// frame marks (U+FDD0, U+FDD1) as of a line feed, and keeps none of them. A block that
// starts after a break other than a line feed carries that break, so the text given back
// holds the break that was set or typed, however it is shown.
constexpr int breakBefore = QTextFormat::UserProperty + 42;

// The length of the break that starts at `at` in `text` (a carriage return and a line
// feed are one break), or 0 where none does.
qsizetype breakAt(QStringView text, qsizetype at) {
    const QChar unit = text[at];
    if (unit == u'\r') return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    const bool breaks = unit == u'\n' || unit == QChar::ParagraphSeparator || unit == QChar(0xFDD0) || unit == QChar(0xFDD1);
    return breaks ? 1 : 0;
}

QTextBlockFormat paragraphFormat(QStringView lineEnd) {
    QTextBlockFormat format;
    if (lineEnd != u"\n") format.setProperty(breakBefore, lineEnd.toString());
    return format;
}

// The break before `block`, which starts a paragraph.
QString lineEndBefore(const QTextBlock& block) {
    const QVariant kept = block.blockFormat().property(breakBefore);
    return kept.isValid() ? kept.toString() : QStringLiteral("\n");
}

bool isArrowStep(QKeyEvent* event, bool& forward, bool& selecting) {
    if (event->matches(QKeySequence::MoveToNextChar)) {
        forward = true;
        selecting = false;
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        forward = true;
        selecting = true;
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        forward = false;
        selecting = false;
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        forward = false;
        selecting = true;
    } else {
        return false;
    }
    return true;
}

bool isTyping(const QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.isEmpty()) return false;
    if ((event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0) return false;
    return typed.front().isPrint() || typed.front() == u'\t';
}

}  // namespace

PiecedPlainTextEdit::PiecedPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

QString PiecedPlainTextEdit::text() const {
    QString joined;
    joined.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && !continues(block)) joined += lineEndBefore(block);
        joined += block.text();
    }
    return joined;
}

void PiecedPlainTextEdit::setText(const QString& text) {
    QPlainTextEdit::setPlainText(QString());
    QTextDocument* shown = document();
    const bool undoable = shown->isUndoRedoEnabled();
    shown->setUndoRedoEnabled(false);
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    write(cursor, text);
    cursor.endEditBlock();
    shown->setUndoRedoEnabled(undoable);
    moveCursor(QTextCursor::Start);
}

void PiecedPlainTextEdit::appendText(QStringView more) {
    QTextDocument* shown = document();
    const bool undoable = shown->isUndoRedoEnabled();
    shown->setUndoRedoEnabled(false);
    QTextCursor cursor(shown);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // What was there ends mid-paragraph unless it ended with a break (an empty last block).
    if (!cursor.block().text().isEmpty()) cursor.insertBlock(pieceFormat());
    write(cursor, more);
    cursor.endEditBlock();
    shown->setUndoRedoEnabled(undoable);
}

void PiecedPlainTextEdit::write(QTextCursor& cursor, QStringView added) {
    qsizetype start = 0;
    QStringView lineEnd;
    while (true) {
        qsizetype end = start;
        qsizetype breakLength = 0;
        while (end < added.size() && (breakLength = breakAt(added, end)) == 0) ++end;
        if (!lineEnd.isNull()) cursor.insertBlock(paragraphFormat(lineEnd));
        const QStringView paragraph = added.mid(start, end - start);
        std::size_t from = 0;
        for (const std::size_t cut : DisplayPieces::cuts(utf16Units(paragraph))) {
            cursor.insertText(paragraph.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(cut - from)).toString());
            cursor.insertBlock(pieceFormat());
            from = cut;
        }
        cursor.insertText(paragraph.mid(static_cast<qsizetype>(from)).toString());
        if (end == added.size()) return;
        lineEnd = added.mid(end, breakLength);
        start = end + breakLength;
    }
}

QString PiecedPlainTextEdit::selectedText(const QTextCursor& cursor) const {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString selected;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // The break before this block is selected when it stands at or after the start.
        if (block.position() > start && !continues(block)) selected += lineEndBefore(block);
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        if (to > from) selected += block.text().mid(from, to - from);
    }
    return selected;
}

int PiecedPlainTextEdit::pieceCount() const {
    int pieces = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) pieces += continues(block) ? 1 : 0;
    return pieces;
}

qsizetype PiecedPlainTextEdit::keptOf(const QString& added, const QTextCursor& at, QString& notice) const {
    if (!rule_ || added.isEmpty()) return added.size();
    const QString whole = text();
    const QString replaced = at.hasSelection() ? selectedText(at) : QString();
    const TaskTextBounds::Addition kept = rule_(utf16Units(whole), utf16Units(replaced), utf16Units(added));
    if (kept.notice) notice = QString::fromStdString(*kept.notice);
    return static_cast<qsizetype>(std::min<std::size_t>(kept.keptUnits, static_cast<std::size_t>(added.size())));
}

void PiecedPlainTextEdit::insertText(const QString& added) {
    if (isReadOnly() || added.isEmpty()) return;
    QTextCursor cursor = textCursor();
    // The rule reads no more of the addition than it could keep: the cut comes before
    // anything else looks at the whole of it.
    QString notice;
    insertKept(added, keptOf(added, cursor, notice));
    if (!notice.isEmpty()) Q_EMIT additionCut(notice);
}

void PiecedPlainTextEdit::insertKept(const QString& added, qsizetype kept) {
    if (kept == 0) return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    write(cursor, QStringView(added).first(kept));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void PiecedPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        insertText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QTextCursor cursor = textCursor();
    const auto plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    // Backspace at a piece's start takes the character before the join, Delete at a
    // piece's end the one after it: the join itself is no character.
    if (plain && event->key() == Qt::Key_Backspace && !cursor.hasSelection() && cursor.atBlockStart() &&
        continues(cursor.block())) {
        while (cursor.atBlockStart() && continues(cursor.block())) cursor.setPosition(cursor.position() - 1);
        cursor.deletePreviousChar();
        setTextCursor(cursor);
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Delete && !cursor.hasSelection() && cursor.atBlockEnd() &&
        cursor.block().next().isValid() && continues(cursor.block().next())) {
        while (cursor.atBlockEnd() && cursor.block().next().isValid() && continues(cursor.block().next())) {
            cursor.setPosition(cursor.position() + 1);
        }
        cursor.deleteChar();
        setTextCursor(cursor);
        event->accept();
        return;
    }
    bool forward = false;
    bool selecting = false;
    if (isArrowStep(event, forward, selecting)) {
        const int before = cursor.position();
        QPlainTextEdit::keyPressEvent(event);
        QTextCursor moved = textCursor();
        const bool onJoin = forward ? moved.position() == before + 1 && moved.atBlockStart() && continues(moved.block())
                                    : moved.position() == before - 1 && moved.atBlockEnd() &&
                                          moved.block().next().isValid() && continues(moved.block().next());
        // One step over a join moved the caret by no character: it takes the next one too.
        if (onJoin) {
            moved.movePosition(forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                               selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            setTextCursor(moved);
        }
        return;
    }
    if (rule_ && isTyping(event)) {
        const QString typed = event->text();
        QString notice;
        if (const qsizetype kept = keptOf(typed, cursor, notice); kept < typed.size()) {
            // What the rule keeps of a key's text (an auto-repeated key's many) goes in alone.
            insertKept(typed, kept);
            Q_EMIT additionCut(notice);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PiecedPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (rule_ && !isReadOnly() && !committed.isEmpty()) {
        QString notice;
        const qsizetype kept = keptOf(committed, textCursor(), notice);
        if (kept < committed.size()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(committed.first(kept), event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            Q_EMIT additionCut(notice);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool PiecedPlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void PiecedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return;
    insertText(source->text());
}

QMimeData* PiecedPlainTextEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedText(textCursor()));
    return data;
}

}  // namespace dovede::app
