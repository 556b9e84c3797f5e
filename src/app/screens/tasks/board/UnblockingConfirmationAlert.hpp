#pragma once

#include "app/kit/sheets/KitAlert.hpp"

#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"

class QAbstractButton;

namespace dovede::app {

// The question asked once a task that unblocks another is finished: the confirming,
// default button (clear the blocker or notify its owner) and "Not yet". Every text is
// shown as plain text, since it carries task titles and a teammate's name.
class UnblockingConfirmationAlert : public KitAlert {
    Q_OBJECT

public:
    UnblockingConfirmationAlert(const UnblockingConfirmationPresentation& wording, QWidget* parent = nullptr);

    QAbstractButton* confirmButton() const { return confirm_; }
    QAbstractButton* notYetButton() const { return notYet_; }

Q_SIGNALS:
    void confirmed();
    void declined();

private:
    QAbstractButton* confirm_;
    QAbstractButton* notYet_;
};

}  // namespace dovede::app
