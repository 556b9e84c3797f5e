/*
 * Builds a two-button alert from wording supplied by its creator and turns a click on either
 * button into a signal of its own, so the receiver of confirmed or declined does the actual work.
 */
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"

#include <QPushButton>

namespace dovede::app {

UnblockingConfirmationAlert::UnblockingConfirmationAlert(const UnblockingConfirmationPresentation& wording,
                                                         QWidget* parent)
    : KitAlert(QString::fromStdString(wording.title), QString::fromStdString(wording.message), parent) {
    setObjectName("unblockingConfirmation");
    // Made by the board and shown by it: deleted with it, not on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* confirm =
        addButton(QString::fromStdString(wording.confirmButtonTitle), Role::confirm, "unblockingConfirmButton");
    // Only the confirming title comes with the wording passed in; this one is a constant of the
    // presentation type, the same for every question.
    auto* notYet = addButton(QString::fromUtf8(UnblockingConfirmationPresentation::cancelButtonTitle), Role::cancel,
                             "unblockingNotYetButton");
    setDefaultButton(confirm);
    setCancelButton(notYet);
    confirm_ = confirm;
    notYet_ = notYet;
    connect(confirm, &QPushButton::clicked, this, &UnblockingConfirmationAlert::confirmed);
    connect(notYet, &QPushButton::clicked, this, &UnblockingConfirmationAlert::declined);
}

}  // namespace dovede::app
