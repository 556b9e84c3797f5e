/*
 * Shows one team as a card: a headline, a roster of member rows, and a block of controls that
 * depends on whether the viewer is an owner. Updates go through rebuild(), which sets the
 * headline, patches the roster row by row, and replaces the control block only if the values it
 * shows have changed. Changes to the team run as tasks through run(), which rebuilds after the
 * start and again after the answer. The typed invitation address is kept in inviteEmail_, outside
 * the field, so that it survives a replaced block.
 */
#include "app/screens/settings/teams/TeamCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/settings/teams/TeamMemberRowView.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/projections/teams/TeamCardProjection.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

QLabel* text(const std::string& value, double points, const QColor& color, QWidget* parent,
             QFont::Weight weight = QFont::Normal, bool wraps = false) {
    auto* label = KitLabels::make(toQString(value), Theme::font(points, weight), color, parent);
    label->setWordWrap(wraps);
    return label;
}

// The card's controls: plain buttons take their colours from their palettes; chips and the
// selected policy segment are picked by property.
const QString& cardStyle() {
    // Built on the first call and shared by all cards, so it keeps the theme colours of that
    // moment. HexArgb carries their alpha into the style sheet; the plain name would drop it.
    static const QString style =
        QStringLiteral("QPushButton { border: none; padding: 2px 4px; background: transparent; }"
                       "QPushButton[segment=\"plain\"] { padding: 5px 12px; }"
                       "QPushButton[segment=\"selected\"] { padding: 5px 12px; background: %1; border-radius: 12px; }"
                       "QLabel[chip=\"owner\"] { background: %2; border-radius: 8px; }"
                       "QLabel[chip=\"member\"] { background: %3; border-radius: 8px; }")
            .arg(Theme::inset().name(QColor::HexArgb), Theme::accentWash().name(QColor::HexArgb),
                 Theme::quiet().name(QColor::HexArgb));
    return style;
}

}  // namespace

TeamCard::TeamCard(const TeamsPaneStores& stores, SharedTeam team, QWidget* parent)
    : QWidget(parent), stores_(stores), team_(std::move(team)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new ShellCard(20, this);
    outer->addWidget(card_);
    body_ = new QVBoxLayout(card_);
    body_->setSpacing(0);
    content_ = new QWidget(card_);
    // One style sheet for the whole card, parsed once, rather than one per control.
    content_->setStyleSheet(cardStyle());
    body_->addWidget(content_);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* headline = new QVBoxLayout;
    headline->setSpacing(3);
    name_ = text(std::string(), 15, Theme::ink(), content_, QFont::DemiBold);
    summary_ = text(std::string(), 12.5, Theme::inkSoft(), content_);
    headline->addWidget(name_);
    headline->addWidget(summary_);
    stack->addLayout(headline);
    roster_ = new QWidget(content_);
    rosterLayout_ = new QVBoxLayout(roster_);
    rosterLayout_->setContentsMargins(0, 0, 0, 0);
    rosterLayout_->setSpacing(6);
    stack->addWidget(roster_);
    // Has to come last: it fills the name, summary and roster created above and appends the
    // controls to the layout of content_.
    rebuild();
}

bool TeamCard::working() const { return stores_.sync.isWorking(); }

void TeamCard::setTeam(SharedTeam team) {
    // An equal team changes nothing, so repeated deliveries of the same value cost no rebuild.
    if (team == team_) return;
    team_ = std::move(team);
    rebuild();
}

void TeamCard::refreshState() {
    // Covers what the card shows but does not get from the team: who is viewing and whether a
    // change is under way. Both are compared with the values of the last rebuild(), so calling
    // this often is cheap.
    const auto viewer = WorkspaceAccessPolicy::activeAuthUserID(stores_.access.context());
    if (viewer == shownViewer_ && working() == shownWorking_) return;
    rebuild();
}

QPushButton* TeamCard::button(const QString& objectName) const {
    // The roster's rows, then the controls shown now (not those waiting to be deleted).
    if (auto* found = roster_->findChild<QPushButton*>(objectName)) return found;
    return controls_ ? controls_->findChild<QPushButton*>(objectName) : nullptr;
}

QPushButton* TeamCard::plainButton(const QString& title, const QString& objectName, const QColor& color,
                                   double points) {
    // The button becomes a child of controls_, so the current block has to be in place before this
    // is called.
    auto* made = new QPushButton(title, controls_);
    made->setObjectName(objectName);
    made->setFlat(true);
    made->setCursor(Qt::PointingHandCursor);
    made->setFont(Theme::font(points));
    QPalette palette = made->palette();
    // The colour is set for the active and inactive groups separately, which leaves the disabled
    // group free for the faint ink. A disabled button thus turns grey without its caller choosing
    // another colour.
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::inkFaint());
    made->setPalette(palette);
    return made;
}

void TeamCard::rebuild() {
    // Remembered for refreshState(), which compares against these two values.
    shownViewer_ = WorkspaceAccessPolicy::activeAuthUserID(stores_.access.context());
    shownWorking_ = working();
    const bool owner = team_.viewerIsOwner();
    const bool busy = shownWorking_;
    name_->setText(toQString(team_.name));
    summary_->setText(toQString(TeamCardProjection::summaryLine(team_)));
    // Runs on every rebuild, since existing rows can take new values in place and need no
    // replacement.
    updateRoster(busy);
    // Gathers everything the control block depends on. The false and the nullopt only hold the
    // places of mayLeave and leaveDisabledReason, which are filled in below. A new input to the
    // block belongs in here too, or a change to it would not bring a rebuild.
    ControlsShown shown{owner,
                        busy,
                        team_.projectCreationPolicy,
                        TeamCardProjection::companyLinkAffordance(team_),
                        team_.livePendingInvites(),
                        false,
                        std::nullopt,
                        cardNotice_,
                        cardError_};
    auto leave = TeamCardProjection::leaveAffordance(team_, shownViewer_);
    shown.mayLeave = leave.isEnabled;
    shown.leaveDisabledReason = std::move(leave.disabledReason);
    // controlsShown_ is empty before the first call, and an empty value is unequal to any real
    // one, so the first pass builds the block. Later, an unchanged block stays, and with it the
    // focus and cursor in the invitation field.
    if (shown != controlsShown_) rebuildControls(std::move(shown));
}

void TeamCard::updateRoster(bool busy) {
    // Rows by member: a kept member's row is handed its new value, a gone one goes, and the
    // order follows the roster's.
    std::map<UUID, TeamMemberRowView*> kept;
    int index = 0;
    for (const auto& row : TeamCardProjection::memberRows(team_, shownViewer_, stores_.locale())) {
        TeamMemberRowView* view = nullptr;
        if (const auto found = rows_.find(row.userID); found != rows_.end()) {
            view = found->second;
            // Taken out of rows_ as soon as it is matched, so what is left there after the loop
            // are the members who have gone.
            rows_.erase(found);
        } else {
            view = new TeamMemberRowView(roster_);
            // Connected only when the row is created. Doing it for kept rows too would send one
            // role change several times.
            connect(view, &TeamMemberRowView::roleChangeRequested, this,
                    [this](const UUID& userID, SharedWorkspaceRole role) {
                        run(stores_.teams.setTeamMemberRole(team_.id, userID, role), false);
                    });
        }
        view->setRow(row, busy);
        // Moves a row only when it is out of place. If A, B, C becomes A, C, then C is found at 2
        // where index is 1 and moves up; B slides to 2 and is removed after the loop. A new row
        // has position -1, so it is inserted too.
        if (rosterLayout_->indexOf(view) != index) {
            rosterLayout_->removeWidget(view);
            rosterLayout_->insertWidget(index, view);
        }
        ++index;
        kept.emplace(row.userID, view);
    }
    for (auto& [userID, gone] : rows_) {
        rosterLayout_->removeWidget(gone);
        // deleteLater() waits for the event loop, so the row is hidden to vanish at once.
        gone->hide();
        gone->deleteLater();
    }
    rows_ = std::move(kept);
}

void TeamCard::rebuildControls(ControlsShown shown) {
    controlsShown_ = std::move(shown);
    // Refers to the stored copy, as the parameter has just been moved from.
    const ControlsShown& controls = *controlsShown_;
    const bool owner = controls.owner;
    const bool busy = controls.busy;
    if (controls_) {
        // Later, not now: the click that led here may come from one of its buttons.
        content_->layout()->removeWidget(controls_);
        controls_->hide();
        controls_->deleteLater();
    }
    // Replaced before any button is made, because plainButton() parents its buttons to controls_.
    controls_ = new QWidget(content_);
    content_->layout()->addWidget(controls_);
    auto* stack = new QVBoxLayout(controls_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    QWidget* const content = controls_;

    if (!owner) {
        stack->addWidget(text(std::string(TeamCardProjection::nonOwnerNotice), 12.5, Theme::inkSoft(), content));
    } else {
        auto* inviteRow = new QVBoxLayout;
        inviteRow->setSpacing(4);
        inviteRow->addWidget(text("Invite by email", 12.5, Theme::inkSoft(), content, QFont::Medium));
        auto* field = new QHBoxLayout;
        field->setSpacing(8);
        inviteField_ = new DovedeField(42, content);
        inviteField_->setObjectName("inviteField");
        inviteField_->setPlaceholderText("name@company.com");
        // Restores the address typed before the block was replaced. The signal is connected
        // further down, so this does not count as typing.
        inviteField_->setText(inviteEmail_);
        auto* invite = plainButton("Invite", "invite", Theme::accent(), 12.5);
        invite->setEnabled(!busy && !inviteEmail_.isEmpty());
        connect(inviteField_, &QLineEdit::textChanged, this, [this, invite](const QString& typed) {
            inviteEmail_ = typed;
            // Asks working() afresh, since busy is only the state at the time of building. The
            // captured button is a child of the same block as the field, so the two go away
            // together.
            invite->setEnabled(!working() && !typed.isEmpty());
        });
        connect(invite, &QPushButton::clicked, this, [this] {
            // Reads the address at the click. The true lets a success clear the field and show a
            // notice.
            run(stores_.teams.inviteToTeam(team_.id, inviteEmail_.toStdString()), true);
        });
        field->addWidget(inviteField_, 1);
        field->addWidget(invite);
        inviteRow->addLayout(field);
        stack->addLayout(inviteRow);

        auto* policyRow = new QHBoxLayout;
        policyRow->setSpacing(8);
        policyRow->addWidget(text("Who can create projects", 12.5, Theme::inkSoft(), content));
        for (const auto& [policy, title, name] :
             {std::tuple{TeamCreationPolicy::everyone, "Everyone", "policyEveryone"},
              std::tuple{TeamCreationPolicy::owners, "Owners only", "policyOwners"}}) {
            const bool selected = policy == controls.policy;
            auto* segment = plainButton(title, name, selected ? Theme::ink() : Theme::inkMeta(), 12.5);
            segment->setCheckable(true);
            segment->setChecked(selected);
            segment->setEnabled(!busy);
            // Set while the button is new, so the style sheet's selectors find it when the button
            // is first styled. A changed policy builds new segments and does not restyle these.
            segment->setProperty("segment", selected ? "selected" : "plain");
            const TeamCreationPolicy picked = policy;
            connect(segment, &QPushButton::clicked, this, [this, picked] {
                // Compared with the team as it is at the click, so picking the policy already in
                // force starts no task.
                if (picked == team_.projectCreationPolicy) return;
                run(stores_.teams.setTeamCreationPolicy(team_.id, picked), false);
            });
            policyRow->addWidget(segment);
        }
        policyRow->addStretch(1);
        stack->addLayout(policyRow);
    }

    // The company link.
    const auto& link = controls.link;
    // At most one of the three forms applies: a plain fact, a fact with an unlink button, or a
    // link button with its explanation. Any other state adds no row.
    if (const auto* fact = std::get_if<CompanyLinkAffordance::Fact>(&link.value)) {
        stack->addWidget(text(fact->text, 12.5, Theme::inkSoft(), content, QFont::Normal, true));
    } else if (const auto* unlink = std::get_if<CompanyLinkAffordance::OfferUnlink>(&link.value)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(text(unlink->fact, 12.5, Theme::inkSoft(), content));
        auto* unlinkButton = plainButton("Unlink", "unlink", Theme::accent(), 12);
        unlinkButton->setEnabled(!busy);
        connect(unlinkButton, &QPushButton::clicked, this,
                [this] { run(stores_.teams.unlinkTeamFromCompany(team_.id), false); });
        row->addWidget(unlinkButton);
        row->addStretch(1);
        stack->addLayout(row);
    } else if (const auto* offer = std::get_if<CompanyLinkAffordance::OfferLink>(&link.value)) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* linkButton = plainButton("Link to Company…", "link", Theme::accent(), 12.5);
        linkButton->setEnabled(!busy);
        PlainToolTip::set(linkButton, toQString(offer->help));
        connect(linkButton, &QPushButton::clicked, this,
                [this] { run(stores_.teams.linkTeamToCompany(team_.id), false); });
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addWidget(linkButton);
        buttonRow->addStretch(1);
        column->addLayout(buttonRow);
        column->addWidget(text(offer->explanation, 12, Theme::inkMeta(), content, QFont::Normal, true));
        stack->addLayout(column);
    }

    // Pending invitations, for owners and members alike.
    const auto& pending = controls.pending;
    if (!pending.empty()) {
        auto* invited = new QVBoxLayout;
        invited->setSpacing(4);
        invited->addWidget(text("Invited", 12, Theme::inkSoft(), content, QFont::Medium));
        for (const auto& invite : pending) invited->addWidget(text(invite.invitedEmail, 12.5, Theme::inkSoft(), content));
        stack->addLayout(invited);
    }

    // Leaving asks first: it takes away every project the team owns.

    auto* leaveRow = new QHBoxLayout;
    leaveRow->addStretch(1);
    auto* leaveButton = plainButton("Leave team", "leave",
                                    controls.mayLeave ? Theme::color(DovedeColor::critical) : Theme::inkFaint(), 12.5);
    // Two separate reasons disable the button. While a change runs, a viewer who may leave still
    // sees the usual tip; the reason from the projection is shown only to one who may not.
    leaveButton->setEnabled(controls.mayLeave && !busy);
    leaveButton->setToolTip(controls.mayLeave ? QStringLiteral("Leave this team")
                                              : toQString(controls.leaveDisabledReason.value_or(std::string())));
    // Only announces the wish, with the team as it is now; the request itself is made by leave().
    connect(leaveButton, &QPushButton::clicked, this, [this] { Q_EMIT leaveRequested(team_); });
    leaveRow->addWidget(leaveButton);
    stack->addLayout(leaveRow);

    if (controls.notice) stack->addWidget(text(*controls.notice, 12.5, Theme::accent(), content, QFont::Normal, true));
    if (controls.error) {
        auto* error = text(*controls.error, 12.5, Theme::color(DovedeColor::critical), content, QFont::Normal, true);
        error->setObjectName("cardError");
        stack->addWidget(error);
    }
}

void TeamCard::leave() { run(stores_.teams.leaveTeam(team_.id), false); }

void TeamCard::run(Task<std::optional<std::string>> change, bool isInvitation) {
    // The old notice goes at once, while an old error stays until the answer replaces it.
    cardNotice_.reset();
    QPointer<TeamCard> guard(this);
    stores_.tasks.start(std::move(change), [guard, isInvitation](std::optional<std::string> sentence) {
        if (!guard) return;
        // An answer with a sentence is the error to show; an empty one means success and clears
        // the earlier error.
        guard->cardError_ = std::move(sentence);
        if (isInvitation && !guard->cardError_) {
            // Cleared before the rebuild below, because a newly built field is filled from
            // inviteEmail_. After a failed invitation the address stays, so it can be corrected
            // and sent again.
            guard->inviteEmail_.clear();
            guard->cardNotice_ = "Invitation sent.";
        }
        guard->rebuild();
    });
    // Follows the start, so if the store already reports work under way the controls are disabled
    // right away and not only after the answer.
    rebuild();
}

}  // namespace dovede::app
