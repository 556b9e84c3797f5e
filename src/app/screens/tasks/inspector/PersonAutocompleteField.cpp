/*
 * Holds one text and shows it either as an entry row or as a chip. Typing, a menu choice and the
 * chip's removal all go through `write`, which stores and reports the text, tries to complete it,
 * then has `render` bring the widgets in line. The caller's setters change the same state and end
 * in the same `render`, except for the notifying line, which is added and deleted on its own.
 */
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/platform/NetworkReachability.hpp"
#include "app/screens/tasks/inspector/NotifyingIndicator.hpp"
#include "app/screens/tasks/inspector/PeopleSuggestMenu.hpp"
#include "app/screens/tasks/inspector/PersonChip.hpp"
#include "app/kit/DovedeField.hpp"
#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"
#include "core/projections/people/PersonNameAutocomplete.hpp"

namespace dovede::app {

PersonAutocompleteField::PersonAutocompleteField(QWidget* parent, NetworkReachability* reachability)
    : QWidget(parent), reachability_(reachability ? *reachability : NetworkReachability::shared()) {
    setObjectName("personAutocompleteField");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);

    entryRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(entryRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field_ = new DovedeField(42, entryRow_);
    field_->setObjectName("personNameField");
    field_->setPlaceholderText(QString::fromUtf8(PersonAutocompleteFieldPresentation::prompt));
    row->addWidget(field_, 1);
    suggestMenu_ = new PeopleSuggestMenu(entryRow_);
    row->addWidget(suggestMenu_, 0, Qt::AlignVCenter);
    column_->addWidget(entryRow_);

    chip_ = new PersonChip(this);
    chip_->setVisible(false);
    column_->addWidget(chip_, 0, Qt::AlignLeft);

    // `textEdited` comes only from the user's edits, not from `setText`, so the text `render` puts
    // in the field does not return here as typing.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) { write(typed); });
    connect(suggestMenu_, &PeopleSuggestMenu::nameChosen, this, [this](const QString& name) { write(name); });
    connect(chip_, &PersonChip::removeRequested, this, [this] { write(QString()); });
    render();
}

// The given text is not reported, but a completion of it is, since the caller does not yet have
// that name.
void PersonAutocompleteField::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // A value written by the caller completes as typing does, unless it is held as text.
    if (!heldAsText_) complete();
    render();
}

void PersonAutocompleteField::setHeldAsText(bool held) {
    if (held == heldAsText_) return;
    heldAsText_ = held;
    render();
}

void PersonAutocompleteField::setNames(std::vector<std::string> names) {
    if (names == names_) return;
    names_ = std::move(names);
    // The candidates derive from `names_`, so both are replaced together. The present text is not
    // completed against the new list, though `render` may now find it a member's name and show the
    // chip.
    candidates_ = PersonNameCandidates(names_);
    render();
}

void PersonAutocompleteField::setNotifying(bool notifying) {
    // The pointer is also the state: non-null means the line is shown, so it must be null again
    // after the delete.
    if (notifying == (indicator_ != nullptr)) return;
    if (notifying) {
        indicator_ = new NotifyingIndicator(reachability_, this);
        column_->addWidget(indicator_);
    } else {
        column_->removeWidget(indicator_);
        delete indicator_;
        indicator_ = nullptr;
    }
}

void PersonAutocompleteField::setAccessibleFieldName(const QString& name) {
    setAccessibleName(name);
    field_->setAccessibleName(name);
}

void PersonAutocompleteField::setAccessibleFieldDescription(const QString& description) {
    setAccessibleDescription(description);
    field_->setAccessibleDescription(description);
}

// One keystroke can report twice: first the text as typed, then the completed name.
void PersonAutocompleteField::write(const QString& text) {
    if (text == text_) {
        render();
        return;
    }
    // The text is stored before the signal goes out, so a listener that hands the same value back
    // through `setText` returns at once instead of looping.
    text_ = text;
    // The person's own typing is her choice: the field completes and offers again.
    heldAsText_ = false;
    Q_EMIT textEdited(text_);
    complete();
    render();
}

void PersonAutocompleteField::complete() {
    // A completed name folds to itself, so completing it again finds nothing: one pass.
    if (auto name = PersonNameAutocomplete::completion(text_.toStdString(), candidates_)) {
        const QString completed = QString::fromStdString(*name);
        if (completed == text_) return;
        text_ = completed;
        Q_EMIT textEdited(text_);
    }
}

// The chip and the entry row are never shown together: a matched name shows the chip, anything
// else the row. Held text skips the match and so keeps the row.
void PersonAutocompleteField::render() {
    const auto matched = heldAsText_ ? std::nullopt
                                     : PersonAutocompleteFieldPresentation::matchedMemberName(text_.toStdString(), names_);
    if (matched) chip_->setName(QString::fromStdString(*matched));
    chip_->setVisible(matched.has_value());
    entryRow_->setVisible(!matched.has_value());
    // Setting a line edit's text moves its cursor to the end. Skipping an equal text keeps the
    // cursor in place while someone types in the middle.
    if (field_->text() != text_) field_->setText(text_);
    suggestMenu_->setNames(PersonNameAutocomplete::suggestions(text_.toStdString(), candidates_));
}

}  // namespace dovede::app
