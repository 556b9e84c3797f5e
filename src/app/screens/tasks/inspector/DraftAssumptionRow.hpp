#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"

class QToolButton;

namespace dovede::app {

class AdditionCutNotice;
class NetworkReachability;
class PersonAutocompleteField;
class ScrollableDovedeTextEditor;
class WrappingLabel;

// One assumption typed for the task before it is saved: what is assumed, and its leader,
// with why it was refused when it was (the draft's `refusal`, shown until the controller
// drops it). Each change of either field reports the whole draft; the minus button asks to
// remove it.
class DraftAssumptionRow : public QWidget {
    Q_OBJECT
public:
    explicit DraftAssumptionRow(const DraftAssumption& draft, QWidget* parent = nullptr,
                                NetworkReachability* reachability = nullptr);
    // The caller's value; nothing is reported back.
    void setDraft(const DraftAssumption& draft);
    const DraftAssumption& draft() const { return draft_; }
    void setMemberNames(std::vector<std::string> names);
    void setNotifying(bool notifying);

    ScrollableDovedeTextEditor* titleEditor() const { return title_; }
    PersonAutocompleteField* leaderField() const { return leader_; }
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void draftChanged(const dovede::DraftAssumption& draft);
    void removeRequested(const dovede::UUID& draftID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showRefusal();

    DraftAssumption draft_;
    ScrollableDovedeTextEditor* title_;
    AdditionCutNotice* titleCut_;
    PersonAutocompleteField* leader_;
    WrappingLabel* refusal_;
    QToolButton* remove_;
};

}  // namespace dovede::app
