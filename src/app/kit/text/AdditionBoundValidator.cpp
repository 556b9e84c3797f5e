#include "app/kit/text/AdditionBoundValidator.hpp"

#include "app/kit/text/QtText.hpp"

#include <QLineEdit>

#include <algorithm>

namespace dovede::app {

AdditionBoundValidator::AdditionBoundValidator(Rule rule, QLineEdit* field)
    : QValidator(field), rule_(std::move(rule)), field_(field), before_(field->text()) {
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

void AdditionBoundValidator::setTextUnchecked(const QString& text) {
    unchecked_ = true;
    field_->setText(text);
    unchecked_ = false;
    before_ = field_->text();
}

QValidator::State AdditionBoundValidator::validate(QString& input, int& position) const {
    if (unchecked_ || !rule_ || input == before_) return Acceptable;
    // The new text is the old one with one stretch replaced: what the two share at their
    // starts and at their ends stays.
    const qsizetype shortest = std::min(input.size(), before_.size());
    qsizetype head = 0;
    while (head < shortest && input[head] == before_[head]) ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail]) ++tail;
    const QStringView added = QStringView(input).mid(head, input.size() - head - tail);
    if (added.isEmpty()) return Acceptable;
    const QStringView replaced = QStringView(before_).mid(head, before_.size() - head - tail);
    const TaskTextBounds::Addition kept = rule_(utf16Units(before_), utf16Units(replaced), utf16Units(added));
    if (kept.keptUnits >= static_cast<std::size_t>(added.size())) return Acceptable;
    const auto keptUnits = static_cast<qsizetype>(kept.keptUnits);
    if (keptUnits == 0) {
        // A refused addition leaves the text and what it would have replaced as they were.
        position = static_cast<int>(head + replaced.size());
        input = before_;
    } else {
        input = input.first(head) + added.first(keptUnits).toString() + input.last(tail);
        position = static_cast<int>(head + keptUnits);
    }
    if (kept.notice) Q_EMIT additionCut(QString::fromStdString(*kept.notice));
    return Acceptable;
}

}  // namespace dovede::app
