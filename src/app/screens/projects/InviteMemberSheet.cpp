/*
 * Collects one email address and follows its invitation through to the answer. Edits in the field
 * and store notifications both run refresh, which enables or disables the send button; the button
 * runs send, which applies the same canSendInvite test before it starts the request on the task
 * scope. The answer is an optional sentence: a sentence is shown under the field and the sheet
 * stays open, while none closes the sheet and hands the address to onSent_.
 */
#include "app/screens/projects/InviteMemberSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/kit/DovedeField.hpp"
#include "app/kit/InspectorButtons.hpp"
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

InviteMemberSheet::InviteMemberSheet(const ProjectsPaneStores& stores, SharedWorkspace workspace,
                                     std::function<void(std::string)> onSent, QWidget* parent)
    : KitSheet(parent), stores_(stores), workspace_(std::move(workspace)), onSent_(std::move(onSent)) {
    setObjectName("inviteMemberSheet");
    setFixedWidth(380);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* title = KitLabels::make(toQString(ProjectLifecyclePresentation::inviteTitle(workspace_.name)), Theme::font(17, QFont::DemiBold),
                                  Theme::ink(), this);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(KitLabels::make("Email", Theme::font(12, QFont::Medium), Theme::inkSoft(), this));
    email_ = new DovedeField(42, this);
    email_->setObjectName("inviteEmail");
    email_->setPlaceholderText("name@example.com");
    column->addWidget(email_);
    // Starts empty and hidden, since a hidden widget takes no room in the column; only a refusal
    // in send fills and shows it.
    error_ = KitLabels::make(QString(), Theme::font(13), Theme::color(DovedeColor::critical), this);
    error_->setObjectName("inviteError");
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", this);
    // A push button in a dialog is auto-default unless told otherwise, and would take over Return
    // when focused; this leaves Return to the send button.
    cancel->setAutoDefault(false);
    InspectorButtons::dressPlain(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    send_ = new QPushButton("Send Invite", this);
    send_->setObjectName("sendInvite");
    InspectorButtons::dressProminent(send_);
    setCancelButton(cancel);
    // An invitation grants nothing until it is accepted and sending it is all the sheet is
    // for, so Return from the address field sends it as the button does.
    setDefaultButton(send_);
    connect(send_, &QPushButton::clicked, this, &InviteMemberSheet::send);
    connect(email_, &QLineEdit::textChanged, this, &InviteMemberSheet::refresh);
    buttons->addWidget(cancel);
    buttons->addWidget(send_);
    column->addLayout(buttons);
    // Any shared operation, this sheet's own send or one started elsewhere, holds the button.
    subscription_ = stores_.notifications.subscribe(ProjectsPaneStores::inviteSheetFields(),
                                                    [this](const WorkspaceStoreFieldSet&) { refresh(); });
    // Sets the button for the still empty field, as textChanged and the subscription report later
    // changes only. It reads email_ and send_, so both must exist by now.
    refresh();
}

void InviteMemberSheet::refresh() {
    send_->setEnabled(ProjectMembersPresentation::canSendInvite(email_->text().toStdString(), stores_.isWorking()));
}

void InviteMemberSheet::send() {
    const std::string typed = email_->text().toStdString();
    // send is public and can be reached without the button, whose state dates from the last
    // refresh, so the same test runs again on the current text and working flag.
    if (!ProjectMembersPresentation::canSendInvite(typed, stores_.isWorking())) return;
    // The test above takes the text as typed; the request and onSent both get this cleaned
    // address, so what is reported is what was sent.
    const std::string address = ProjectMembersPresentation::inviteAddress(typed);
    error_->hide();
    // The answer may arrive after the sheet has been closed and deleted; the guard is then null
    // and the answer is dropped.
    QPointer<InviteMemberSheet> guard(this);
    // Copied so that the callback to the pane does not depend on the sheet still existing once
    // accept has closed it.
    auto onSent = onSent_;
    stores_.tasks.start(stores_.sharing.inviteToWorkspace(workspace_.id, address),
                        [guard, onSent, address](std::optional<std::string> sentence) {
                            if (!guard) return;
                            if (sentence) {
                                guard->error_->setText(toQString(*sentence));
                                guard->error_->show();
                                // The working flag may differ from when the request began, so the
                                // button is judged again for another try with the kept text.
                                guard->refresh();
                                return;
                            }
                            guard->accept();
                            if (onSent) onSent(address);
                        });
}

}  // namespace dovede::app
