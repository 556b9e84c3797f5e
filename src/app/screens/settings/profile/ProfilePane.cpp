/*
 * Shows an account's e-mail and an editable name, and saves the name through a coroutine that
 * makes up to two writes and answers a message. savedName_ is what the field is compared with:
 * syncName() sets it from the stores, and a successful first write sets it to the saved text.
 * isSaving_ blocks a second save and holds back refills until the completion callback clears it.
 * Two subscriptions lead to storeChanged() and sessionChanged(), which refill the field only when
 * the value each one watches has changed.
 */
#include "app/screens/settings/profile/ProfilePane.hpp"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/kit/SettingsForm.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/settings/ProfileDisplayNameResolver.hpp"
#include "core/projections/settings/ProfileWriteTargetResolver.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::app {

namespace {

constexpr const char* savedText = "Profile saved.";
constexpr const char* willSyncText = "Profile saved. Workspace name will sync when project access is available.";
constexpr const char* notSavedText = "Profile could not be saved.";

// The two writes of a save, in order: the account server's profile, then (while the
// account and project the save started in are still open) the viewer's person. Answers the
// message to show; `serverSaved` runs between the two, once the server took the name.
Task<std::string> saveProfile(AuthSessionStore& auth, PeopleStore& people, std::string name, ProfileWriteTarget target,
                              std::function<bool()> stillOpen, std::function<void()> serverSaved) {
    // The name and the target are the coroutine's own copies and survive the wait; auth and people
    // are references and have to outlive the task.
    const bool saved = co_await auth.updateProfileName(name);
    // A failed first write ends the save here: no person is written and serverSaved does not run,
    // so the typed name still counts as unsaved and can be sent again.
    if (!saved) co_return auth.lastError().value_or(notSavedText);
    // Comes before the second write, so the name counts as saved even when that write is skipped
    // or fails.
    serverSaved();
    // A save answered after the account or the project changed belongs to a person of
    // another project: that write is skipped, as when there is no person to write.
    if (std::holds_alternative<ProfileWriteTarget::Refuse>(target.value) || !stillOpen()) co_return willSyncText;
    std::optional<PersonID> written;
    if (const auto* write = std::get_if<ProfileWriteTarget::Write>(&target.value)) {
        written = co_await people.updateProfilePerson(write->personID, name, write->role, write->email);
    } else {
        // Refuse has returned above and Write was just ruled out, so this relies on Mint being the
        // one alternative left; std::get would throw on another.
        const auto& mint = std::get<ProfileWriteTarget::Mint>(target.value);
        written = co_await people.updateProfilePerson(std::nullopt, name, "Teammate", mint.email);
    }
    // No ID in the answer means the person was not written. The account server has the name by
    // then, so the message still says it was saved.
    co_return written ? savedText : willSyncText;
}

}  // namespace

ProfilePane::ProfilePane(const ProfilePaneStores& stores, QWidget* parent) : QWidget(parent), stores_(stores) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ShellCard(20, this);
    outer->addWidget(card);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    QFont titleFont = Theme::font(17.5, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    header->addWidget(KitLabels::make("Profile", titleFont, Theme::ink(), card));
    header->addWidget(KitLabels::make("Your Dovede identity.", Theme::font(14), Theme::inkSoft(), card));
    column->addLayout(header);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    auto* inset = new ShellInset(card);
    auto* insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(0, 0, 0, 0);
    email_ = KitLabels::make(QString(), Theme::font(14.5, QFont::Medium), Theme::ink(), inset);
    email_->setObjectName("profileEmail");
    email_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    insetLayout->addWidget(email_);
    fields->addWidget(new LabeledDovedeField("Email", inset, card));

    auto* nameRow = new QWidget(card);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(10);
    name_ = new DovedeField(42, nameRow);
    name_->setObjectName("profileName");
    name_->setPlaceholderText("Name");
    nameLayout->addWidget(name_, 1, Qt::AlignBottom);
    save_ = new QPushButton("Save", nameRow);
    save_->setObjectName("profileSave");
    save_->setCursor(Qt::PointingHandCursor);
    save_->setFont(Theme::font(13, QFont::Medium));
    save_->setStyleSheet(settingsActionButtonStyle());
    nameLayout->addWidget(save_, 0, Qt::AlignBottom);
    fields->addWidget(new LabeledDovedeField("Name", nameRow, card));

    status_ = KitLabels::make(QString(), Theme::font(13), Theme::accent(), card);
    status_->setObjectName("profileStatus");
    status_->setWordWrap(true);
    status_->hide();
    fields->addWidget(status_);
    column->addLayout(fields);

    connect(name_, &QLineEdit::textChanged, this, [this] { refreshControls(); });
    connect(name_, &QLineEdit::returnPressed, this, &ProfilePane::saveName);
    connect(save_, &QPushButton::clicked, this, &ProfilePane::saveName);

    // The callbacks hold a bare this, so both subscriptions are kept as members and last no longer
    // than the pane.
    subscription_ = stores_.notifications.subscribe(ProfilePaneStores::fields(),
                                                    [this](const WorkspaceStoreFieldSet&) { storeChanged(); });
    sessionSubscription_ = stores_.auth.subscribe([this] { sessionChanged(); });

    // Records both watched values as already seen. Without this, the first notification could look
    // like a change and refill the field over what the user is typing.
    viewerPersonID_ = stores_.access.viewerPersonID();
    const auto session = stores_.auth.currentSession();
    profileDisplayName_ = session ? session->user.profileDisplayName : std::nullopt;
    email_->setText(session ? toQString(session->user.email) : QStringLiteral("Not signed in"));
    syncName();
}

ProfilePane::~ProfilePane() = default;

bool ProfilePane::canSave() const {
    if (isSaving_) return false;
    // Compares trimmed text, so blanks around the name are no edit: with "Ana" saved, "Ana "
    // cannot be saved, while "Anna" can.
    const std::string trimmed = text::trimmed(name_->text().toStdString());
    return !trimmed.empty() && trimmed != savedName_;
}

void ProfilePane::saveName() {
    // Return in the field arrives here even while the button is disabled, so the check is needed
    // again.
    if (!canSave()) return;
    const std::string trimmed = text::trimmed(name_->text().toStdString());
    const auto session = stores_.auth.currentSession();
    // The target is settled now, from the viewer and session at the moment of saving, and not
    // after the server has answered.
    const auto target = ProfileWriteTargetResolver::target(stores_.access.accountGroundedViewer(),
                                                           session ? std::optional(session->user.email) : std::nullopt);
    // Set before the task starts, so that the completion callback is sure to be the last to write
    // it.
    isSaving_ = true;
    setStatus(std::nullopt);
    refreshControls();

    // Becomes null if the pane is deleted during the save. The callbacks then do nothing, while
    // the task itself does not depend on the pane's widgets.
    QPointer<ProfilePane> guard(this);
    auto serverSaved = [guard, trimmed] {
        if (!guard) return;
        // Field and savedName_ both take the trimmed text, so " Ana " turns into "Ana" and is no
        // longer an unsaved edit.
        guard->savedName_ = trimmed;
        guard->name_->setText(toQString(trimmed));
    };
    // holdScope() is called here, at the start of the save; the coroutine receives the check it
    // answers and calls it after the first write.
    stores_.tasks.start(saveProfile(stores_.auth, stores_.people, trimmed, target, stores_.holdScope(), serverSaved),
                        [guard](std::string status) {
                            if (!guard) return;
                            // Cleared before refreshControls(), which reads it for both the
                            // button's state and its caption.
                            guard->isSaving_ = false;
                            guard->setStatus(std::move(status));
                            guard->refreshControls();
                        });
}

void ProfilePane::syncName() {
    const auto session = stores_.auth.currentSession();
    const std::string name = ProfileDisplayNameResolver::fillName(
        session, stores_.access.accountGroundedViewer(), stores_.access.activeSharedMemberForCurrentAccount(),
        stores_.access.activeSharedMembers());
    savedName_ = name;
    name_->setText(toQString(name));
    setStatus(std::nullopt);
    refreshControls();
}

void ProfilePane::refreshControls() {
    const bool enabled = canSave();
    save_->setEnabled(enabled);
    save_->setText(isSaving_ ? QStringLiteral("Saving") : QStringLiteral("Save"));
    save_->setIcon(QIcon(Symbols::tinted("checkmark", 16, enabled ? Theme::accent() : Theme::inkFaint(), devicePixelRatioF())));
}

// Without a message the label is hidden as well as emptied, so it takes no room in the column.
void ProfilePane::setStatus(std::optional<std::string> status) {
    status_->setText(status ? toQString(*status) : QString());
    status_->setVisible(status.has_value());
}

void ProfilePane::storeChanged() {
    auto personID = stores_.access.viewerPersonID();
    // The subscription covers several store fields, and many of their changes leave the viewer's
    // person as it was. Stopping here keeps a half-typed name in place.
    if (personID == viewerPersonID_) return;
    viewerPersonID_ = std::move(personID);
    // The new ID was recorded above even during a save, so a change seen then brings no refill
    // once the save ends.
    if (!isSaving_) syncName();
}

void ProfilePane::sessionChanged() {
    const auto session = stores_.auth.currentSession();
    // The e-mail follows every session notification, while the name is refilled only for a changed
    // profile name.
    email_->setText(session ? toQString(session->user.email) : QStringLiteral("Not signed in"));
    auto profileName = session ? session->user.profileDisplayName : std::nullopt;
    if (profileName == profileDisplayName_) return;
    profileDisplayName_ = std::move(profileName);
    if (!isSaving_) syncName();
}

}  // namespace dovede::app
