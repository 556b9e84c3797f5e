#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "core/projections/people/PersonNameCandidates.hpp"

class QVBoxLayout;

namespace dovede::app {

class DovedeField;
class NetworkReachability;
class NotifyingIndicator;
class PeopleSuggestMenu;
class PersonChip;

// The name field of a person: a text field with the menu of matching members, replaced
// by a chip once the text names a member. Every change of the text, typed or given,
// completes it when it can only mean one member. The field reports each text it writes
// (keystroke, completion, menu choice, chip removal); the caller's own values are not
// reported back.
class PersonAutocompleteField : public QWidget {
    Q_OBJECT
public:
    // `reachability` words the notifying line; the process-wide one when null.
    explicit PersonAutocompleteField(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The members' display names on offer, in the caller's order.
    void setNames(std::vector<std::string> names);
    void setNotifying(bool notifying);
    // Held, the text stays text: no chip for a member's name and no completion of what the
    // caller gives, until the person types or picks a name herself.
    void setHeldAsText(bool held);
    void setAccessibleFieldName(const QString& name);
    // What a screen reader says after the name (why the text was not taken); empty: none.
    void setAccessibleFieldDescription(const QString& description);

    DovedeField* field() const { return field_; }
    PersonChip* chip() const { return chip_; }
    PeopleSuggestMenu* suggestMenu() const { return suggestMenu_; }
    NotifyingIndicator* notifyingIndicator() const { return indicator_; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    // The field's own write: kept, reported, then completed.
    void write(const QString& text);
    void complete();
    void render();

    NetworkReachability& reachability_;
    QString text_;
    std::vector<std::string> names_;
    // The names folded once per list, not on every key.
    PersonNameCandidates candidates_;
    QVBoxLayout* column_;
    QWidget* entryRow_;
    DovedeField* field_;
    PeopleSuggestMenu* suggestMenu_;
    PersonChip* chip_;
    NotifyingIndicator* indicator_ = nullptr;
    bool heldAsText_ = false;
};

}  // namespace dovede::app
