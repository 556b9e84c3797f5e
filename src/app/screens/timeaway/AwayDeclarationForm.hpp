#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/kit/ShellCard.hpp"
#include "core/projections/timeaway/AvailabilityDraft.hpp"

class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace dovede::app {

class AwayDayField;

// The inline form that adds one period of time away or changes one: the reason and
// availability menus, the first day away and the first full day back (each opening the
// month calendar), who will see it, the last failure and Save. It holds no draft of its
// own: the owner hands one in with `setState`, and every choice made here goes back whole
// through `onDraftChanged`. The whole form is disabled while saving.
class AwayDeclarationForm : public ShellCard {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(AvailabilityDraft)> onDraftChanged;
        std::function<void()> onSave;
        std::function<void()> onCancel;
    };

    explicit AwayDeclarationForm(Actions actions, QWidget* parent = nullptr);

    void setState(const AvailabilityDraft& draft, CalendarDay today, std::optional<std::string> problem, bool isSaving);

    QLabel* title() const { return title_; }
    QPushButton* reasonMenu() const { return reason_; }
    QPushButton* availabilityMenu() const { return availability_; }
    AwayDayField* firstDayField() const { return firstDay_; }
    AwayDayField* backDayField() const { return backDay_; }
    QWidget* visibilityNotice() const { return notice_; }
    QLabel* problemLine() const { return problem_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelEditButton() const { return cancelEdit_; }

private:
    void change(const std::function<void(AvailabilityDraft&)>& edit);

    Actions actions_;
    AvailabilityDraft draft_;
    QLabel* title_;
    QPushButton* reason_;
    QMenu* reasonChoices_;
    QPushButton* availability_;
    QMenu* availabilityChoices_;
    AwayDayField* firstDay_;
    AwayDayField* backDay_;
    QWidget* notice_;
    QLabel* problem_;
    QPushButton* save_;
    QPushButton* cancelEdit_;
};

}  // namespace dovede::app
