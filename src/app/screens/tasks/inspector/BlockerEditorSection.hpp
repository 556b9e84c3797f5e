#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerKind.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

class AdditionCutNotice;
class BlockerKindMenu;
class EditorSubsection;
class LabeledDovedeField;
class NetworkReachability;
class PersonAutocompleteField;
class ScrollableDovedeTextEditor;

// The "Blocker" part of the task form: the kind, what is needed and who it waits on. It
// saves nothing: it shows the caller's three values and reports each change of them.
class BlockerEditorSection : public QWidget {
    Q_OBJECT
public:
    explicit BlockerEditorSection(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    // The caller's values; nothing is reported back.
    void setValues(std::optional<BlockerKind> kind, const QString& who, const QString& what);
    void setMemberNames(std::vector<std::string> names);
    void setWhoNotifying(bool notifying);
    // Why the Who as typed cannot be taken, said under the field, which keeps its text;
    // none hides it.
    void setWhoRefusal(const std::optional<QString>& refusal);
    // The member a kept Who names now, offered under the sentence with a button that
    // chooses her; the field keeps the name as text meanwhile. None hides the offer.
    void setWhoOffer(const std::optional<QString>& memberName);

    BlockerKindMenu* kindMenu() const { return kindMenu_; }
    LabeledDovedeField* whatRow() const { return whatRow_; }
    LabeledDovedeField* whoRow() const { return whoRow_; }
    ScrollableDovedeTextEditor* whatEditor() const { return whatEditor_; }
    PersonAutocompleteField* whoField() const { return whoField_; }
    QLabel* whoRefusal() const { return whoRefusal_; }
    QPushButton* whoOfferButton() const { return whoOffer_; }

Q_SIGNALS:
    void kindChanged(std::optional<dovede::BlockerKind> kind);
    void whoChanged(const QString& who);
    void whatChanged(const QString& what);
    // The person chose the member offered for the kept Who.
    void whoOfferTaken();

private:
    void renderFields();

    std::optional<BlockerKind> kind_;
    EditorSubsection* subsection_;
    BlockerKindMenu* kindMenu_;
    ScrollableDovedeTextEditor* whatEditor_;
    LabeledDovedeField* whatRow_;
    AdditionCutNotice* whatCut_;
    PersonAutocompleteField* whoField_;
    LabeledDovedeField* whoRow_;
    QLabel* whoRefusal_;
    QPushButton* whoOffer_;
};

}  // namespace dovede::app
