/*
 * Puts a warning line under a text editor and decides when it goes away. bound() gives the editor
 * its rule and connects two signals: a cut shows the rule's sentence, an edit may clear it. The
 * edited_ flag carries the order of the two, so that the edit a cut belongs to does not wipe its
 * own warning.
 */
#include "app/kit/text/AdditionCutNotice.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QSizePolicy>

#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/inspector/TaskTextBounds.hpp"

namespace dovede::app {

AdditionCutNotice::AdditionCutNotice(QLabel* line) : QObject(line), line_(line) {}

QLabel* AdditionCutNotice::makeLine(QWidget* parent, const char* objectName) {
    auto* label = new WrappingLabel(parent);
    label->setObjectName(objectName);
    label->setFont(Theme::font(12.5));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::color(DovedeColor::warning));
    label->setPalette(colours);
    label->setWordWrap(true);
    label->setMaximumLines(2);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->hide();
    return label;
}

AdditionCutNotice* AdditionCutNotice::bound(ScrollableDovedeTextEditor* editor, TextField field, QBoxLayout* column,
                                            const char* objectName) {
    editor->editor()->setAdditionRule(TaskTextBounds::ruleFor(field));
    QLabel* line = makeLine(column->parentWidget(), objectName);
    const int at = column->indexOf(editor);
    // An editor that is not directly in this column gives -1, and the line goes last; one found at
    // 2 gets its line at 3.
    if (at < 0) {
        column->addWidget(line);
    } else {
        column->insertWidget(at + 1, line);
    }
    auto* notice = new AdditionCutNotice(line);
    connect(editor->editor(), &PiecedPlainTextEdit::additionCut, notice, &AdditionCutNotice::cutAfterEdit);
    connect(editor, &ScrollableDovedeTextEditor::textEdited, notice, &AdditionCutNotice::edited);
    return notice;
}

// The report of the cut edit is still to come: it finds edited_ false, keeps the sentence and sets
// the flag, so the report after it hides the line.
void AdditionCutNotice::cutBeforeEdit(const QString& notice) {
    show(notice);
    edited_ = false;
}

void AdditionCutNotice::cutAfterEdit(const QString& notice) {
    show(notice);
    edited_ = true;
}

void AdditionCutNotice::edited() {
    if (edited_) line_->hide();
    edited_ = true;
}

void AdditionCutNotice::hide() { line_->hide(); }

void AdditionCutNotice::show(const QString& notice) {
    line_->setText(notice);
    line_->show();
}

}  // namespace dovede::app
