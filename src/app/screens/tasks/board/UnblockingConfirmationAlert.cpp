#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"

#include <QLabel>
#include <QPushButton>

namespace dovede::app {

UnblockingConfirmationAlert::UnblockingConfirmationAlert(const UnblockingConfirmationPresentation& wording,
                                                         QWidget* parent)
    : QMessageBox(parent) {
    setObjectName("unblockingConfirmation");
    setWindowModality(Qt::WindowModal);
    setTextFormat(Qt::PlainText);
    setWindowTitle(QString::fromStdString(wording.title));
    setText(QString::fromStdString(wording.title));
    setInformativeText(QString::fromStdString(wording.message));
    // The box's own format covers its main text only; the message carries task titles.
    if (auto* message = findChild<QLabel*>("qt_msgbox_informativelabel")) message->setTextFormat(Qt::PlainText);
    auto* confirm = addButton(QString::fromStdString(wording.confirmButtonTitle), QMessageBox::AcceptRole);
    confirm->setObjectName("unblockingConfirmButton");
    auto* notYet = addButton(QString::fromUtf8(UnblockingConfirmationPresentation::cancelButtonTitle), QMessageBox::RejectRole);
    notYet->setObjectName("unblockingNotYetButton");
    setDefaultButton(confirm);
    setEscapeButton(notYet);
    confirm_ = confirm;
    notYet_ = notYet;
    connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) {
        if (button == confirm_) {
            Q_EMIT confirmed();
        } else {
            Q_EMIT declined();
        }
    });
}

}  // namespace dovede::app
