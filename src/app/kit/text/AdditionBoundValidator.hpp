#pragma once

#include <QString>
#include <QValidator>


#include "core/projections/inspector/TaskTextBounds.hpp"

class QLineEdit;

namespace dovede::app {

// Holds a line field's additions (typed, pasted, dropped, from an input method) to a rule:
// the field's new text is compared with the one before, and what was put in is cut to what
// the rule keeps before the field shows it. The field's text is always acceptable, so
// Return still submits. Text set by the program (`setTextUnchecked`) is never cut: a stored
// text past the limit shows as it is.
class AdditionBoundValidator : public QValidator {
    Q_OBJECT

public:
    using Rule = TaskTextBounds::AdditionRule;

    // Watches `field`'s text; install it with `field->setValidator`.
    AdditionBoundValidator(Rule rule, QLineEdit* field);

    State validate(QString& input, int& position) const override;
    // Sets the field's text as it is.
    void setTextUnchecked(const QString& text);

Q_SIGNALS:
    // The rule left out part or all of an addition; the sentence says so.
    void additionCut(const QString& notice) const;

private:
    Rule rule_;
    QLineEdit* field_;
    QString before_;
    bool unchecked_ = false;
};

}  // namespace dovede::app
