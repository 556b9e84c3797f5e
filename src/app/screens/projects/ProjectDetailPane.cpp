/*
 * Draws a shared project's details: title, role and setup, agent reporting, members with pending
 * invitations, and the main action with its reason when disabled. Nearly all of it sits under
 * content_, which rebuild throws away and makes anew whenever the workspace, the actions or the
 * invite confirmation change. The agent reporting group alone is carried from one content_ to the
 * next, because it holds the state of a running request. When update finds nothing changed, it
 * only refreshes the parts that depend on the stores. memberNames_ runs parallel to the
 * workspace's members and must be renewed before each rebuild that follows a change of them.
 */
#include "app/screens/projects/ProjectDetailPane.hpp"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/SettingsForm.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "app/screens/projects/PaneTitle.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/projections/projects/ProjectsPanePresentation.hpp"
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

// The stretch between the two labels pushes the value to the trailing edge.
SettingsRow* valueRow(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new SettingsRow(parent);
    auto* line = row->content();
    line->addWidget(KitLabels::make(label, Theme::font(13), Theme::ink(), row));
    line->addStretch(1);
    line->addWidget(KitLabels::make(value, Theme::font(13), Theme::inkSoft(), row));
    return row;
}

// A member's row drawn as one widget: the name over the address on the left, the role on
// the right, each cut with an ellipsis when the row is narrow. A project has hundreds of
// members, and a row of labels and layouts costs several widgets each to build, show and
// lay out. The texts come from people and servers and are drawn as plain text.
class MemberRow : public QWidget {
public:
    MemberRow(QString name, QString second, QString role, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), second_(std::move(second)), role_(std::move(role)) {
        setMinimumHeight(minimumHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The texts are painted, not held in child labels, so assistive tools would find nothing
        // in the row without this name.
        setAccessibleName(name_ + ", " + second_ + ", " + role_);
    }

    // The wider of the two left texts sets the width. With a name of 120, an address of 180 and a
    // role of 50, it is 32 + 180 + 16 + 50 = 278.
    QSize sizeHint() const override {
        const int texts = std::max(QFontMetrics(nameFont()).horizontalAdvance(name_),
                                   QFontMetrics(secondFont()).horizontalAdvance(second_));
        return {margin * 2 + texts + spacing + roleWidth(), textsHeight()};
    }
    // Leaves out the name and address, which can be elided, so a layout may narrow the row until
    // only the role fits: 32 + 16 + 50 = 98 for a role 50 wide. Long addresses therefore never
    // force the page wider.
    QSize minimumSizeHint() const override { return {margin * 2 + spacing + roleWidth(), textsHeight()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics nameMetrics(nameFont());
        const QFontMetrics secondMetrics(secondFont());
        const int role = roleWidth();
        // The role takes its full width first and the texts get the rest. In a row 200 wide with a
        // role of 50 they get 200 - 32 - 16 - 50 = 102; at 90 wide the sum is -8 and is held at 0.
        const int textsWidth = std::max(0, width() - margin * 2 - spacing - role);
        // Centres the two lines and their gap as one block: line heights of 16 and 15 in a row 52
        // high give (52 - 32) / 2 = 10.
        const int top = (height() - (nameMetrics.height() + lineGap + secondMetrics.height())) / 2;
        painter.setFont(nameFont());
        painter.setPen(Theme::ink());
        painter.drawText(QRect(margin, top, textsWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(name_, Qt::ElideRight, textsWidth));
        painter.setFont(secondFont());
        painter.setPen(Theme::inkSoft());
        painter.drawText(QRect(margin, top + nameMetrics.height() + lineGap, textsWidth, secondMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, secondMetrics.elidedText(second_, Qt::ElideRight, textsWidth));
        // Only the font changes here; the soft ink set for the second line stays in use for the
        // role.
        painter.setFont(roleFont());
        painter.drawText(QRect(width() - margin - role, 0, role, height()), Qt::AlignRight | Qt::AlignVCenter, role_);
    }

private:
    // As tall and as inset as the kit's settings rows.
    static constexpr int minimumHeight = 44;
    static constexpr int margin = 16;
    static constexpr int spacing = 16;
    static constexpr int lineGap = 1;
    static QFont nameFont() { return Theme::font(13); }
    static QFont secondFont() { return Theme::font(12); }
    static QFont roleFont() { return Theme::font(12.5); }
    int roleWidth() const { return QFontMetrics(roleFont()).horizontalAdvance(role_); }
    // The row grows with the fonts but never falls below the minimum. Line heights of 16 and 15
    // give 16 + 1 + 15 + 20 = 52, while 10 and 10 give 41 and are raised to 44.
    int textsHeight() const {
        const int texts = QFontMetrics(nameFont()).height() + lineGap + QFontMetrics(secondFont()).height();
        return std::max(minimumHeight, texts + 20);
    }

    QString name_;
    QString second_;
    QString role_;
};

QWidget* memberRow(const QString& name, const QString& second, const QString& role, QWidget* parent) {
    return new MemberRow(name, second, role, parent);
}

}  // namespace

ProjectDetailPane::ProjectDetailPane(const ProjectsPaneStores& stores, SharedWorkspace workspace, ProjectActions actions,
                                     std::function<void(ProjectActionItem::Kind)> onAction, QWidget* parent)
    : QWidget(parent), stores_(stores), workspace_(std::move(workspace)), actions_(std::move(actions)),
      onAction_(std::move(onAction)) {
    setObjectName("projectDetailPane");
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    // Comes before rebuild, which reads one name for each member by index.
    memberNames_ = TeamMemberDisplayNames::displayNames(workspace_.members);
    rebuild();
}

// Takes the newest workspace and actions, and rebuilds only if one of them differs, so that
// frequent store changes do not remake hundreds of rows.
void ProjectDetailPane::update(const SharedWorkspace& workspace, const ProjectActions& actions) {
    // The members' names come from their accounts alone: the same workspace names them alike.
    if (workspace == workspace_ && actions == actions_) {
        // The working flag, the connection states and the sign-in are not part of the two compared
        // values, so what depends on them is brought up to date even here. invite_ is null when
        // inviting is refused.
        if (invite_) invite_->setEnabled(!stores_.isWorking());
        if (inviteSheet_) inviteSheet_->refresh();
        if (reporting_) reporting_->refresh();
        return;
    }
    workspace_ = workspace;
    actions_ = actions;
    memberNames_ = TeamMemberDisplayNames::displayNames(workspace_.members);
    rebuild();
    if (inviteSheet_) inviteSheet_->refresh();
}

QStringList ProjectDetailPane::memberRowTexts() const { return memberRows_; }

// Clears the last confirmation first, and rebuilds so that it disappears before the sheet opens.
// That rebuild replaces the very button whose click is being handled, which works because the old
// content is deleted later and not on the spot.
void ProjectDetailPane::openInviteSheet() {
    inviteSuccess_.reset();
    rebuild();
    auto* sheet = new InviteMemberSheet(stores_, workspace_, [this](std::string address) {
        // The sentence is kept in the pane and not just in a label, since every rebuild discards
        // the labels; it therefore stays until the sheet is opened again.
        inviteSuccess_ = "Invite sent to " + address + ". They'll see it next time they sign in with that email.";
        rebuild();
    }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    inviteSheet_ = sheet;
    connect(sheet, &QObject::destroyed, this, [this, sheet] {
        // Compared first, so that the late destruction of an earlier sheet does not clear the
        // pointer to a newer one.
        if (inviteSheet_ == sheet) inviteSheet_ = nullptr;
    });
    sheet->open();
}

// Makes the whole content again from workspace_, actions_, memberNames_ and the invite state.
// invite_, primary_ and primaryReason_ are replaced on the way, so a pointer to one of them must
// not be kept across a call.
void ProjectDetailPane::rebuild() {
    if (reporting_) {
        // Taken out of the old content before that is deleted, since Qt deletes children with
        // their parent and the group would lose its running request and its refusal. It waits
        // hidden under the pane until placeAgentReporting puts it into the new content.
        reporting_->setParent(this);
        reporting_->hide();
    }
    if (content_) {
        // Out of the layout and out of sight now; deleted once control returns to the loop.
        body_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // Filled before it joins the layout and is shown: shown empty, it would have the layouts
    // above it measure it empty, and the settings page, fitted to that measure before the
    // new rows report, would shrink for a moment and lose its scroll position.
    content_ = new QWidget(this);
    content_->hide();
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(28, 24, 28, 16);
    column->setSpacing(20);
    column->addWidget(new PaneTitle(workspace_.name, ProjectsPanePresentation::ownerLine(workspace_), content_));

    auto* project = new SettingsGroup("Project", content_);
    project->addRow(valueRow("Your role", toQString(ProjectsPanePresentation::roleTitle(workspace_)), project));
    project->addRow(valueRow("Task setup", toQString(WorkspaceSettingsProjection::boardModeTitle(workspace_)), project));
    column->addWidget(project);
    placeAgentReporting(column);

    auto* members = new SettingsGroup("Members", content_);
    if (inviteSuccess_) {
        members->setFooter(toQString(*inviteSuccess_));
        // Remembered apart from inviteSuccess_, so that the text whose height must be kept is
        // still known after openInviteSheet has cleared the confirmation.
        keptFooter_ = *inviteSuccess_;
    } else if (keptFooter_) {
        // The confirmation, once shown, keeps its room blank when "Invite Member…" clears
        // it: the page would otherwise grow shorter under a person scrolled down to the
        // invite line, and its rows would move from under the pointer.
        members->setFooter(toQString(*keptFooter_));
        QSizePolicy kept = members->footerLabel()->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        members->footerLabel()->setSizePolicy(kept);
        members->footerLabel()->hide();
    }
    // Collects the same texts as the rows drawn below and in the same order, for memberRowTexts,
    // as the painted rows have no labels to read them from.
    memberRows_.clear();
    const auto viewer = stores_.viewer();
    for (std::size_t index = 0; index < workspace_.members.size(); ++index) {
        const auto& member = workspace_.members[index];
        // The index pairs the member with its display name; the two lists have to be of equal
        // length and order.
        const QString name = toQString(memberNames_[index]);
        const QString role = toQString(ProjectMembersPresentation::roleTitle(member, viewer));
        memberRows_ << name + "|" + toQString(member.email) + "|" + role;
        members->addRow(memberRow(name, toQString(member.email), role, members));
    }
    // Pending invitations follow the members in the same kind of row, with the address in the
    // place of the name and a fixed line beneath it.
    for (const auto& invite : ProjectMembersPresentation::pendingInvites(workspace_)) {
        const QString line = toQString(ProjectMembersPresentation::pendingInviteLine);
        const QString role = toQString(ProjectMembersPresentation::pendingInviteRole);
        memberRows_ << toQString(invite.invitedEmail) + "|" + line + "|" + role;
        members->addRow(memberRow(toQString(invite.invitedEmail), line, role, members));
    }
    // The old button went with the old content. The pointer stays null when there is a reason to
    // refuse invitations, and update tests for that.
    invite_ = nullptr;
    if (!WorkspaceSettingsProjection::inviteRefusalReason(workspace_)) {
        auto* row = new SettingsRow(members);
        invite_ = new QPushButton("Invite Member\u2026", row);
        invite_->setObjectName("inviteMember");
        invite_->setFlat(true);
        invite_->setCursor(Qt::PointingHandCursor);
        // Ringed when focused, as the pane's other actions are: a flat button's pale fill
        // alone does not show where the keys are.
        invite_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 2px solid transparent; border-radius: 6px;"
                                              " padding: 0 4px; text-align: left; } QPushButton:focus { border-color: %3; }"
                                              "QPushButton:disabled { color: %2; }")
                                   .arg(Theme::accent().name(QColor::HexArgb), Theme::inkFaint().name(QColor::HexArgb),
                                        InspectorButtons::focusRingColor().name(QColor::HexArgb)));
        invite_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        invite_->setEnabled(!stores_.isWorking());
        connect(invite_, &QPushButton::clicked, this, &ProjectDetailPane::openInviteSheet);
        auto* line = row->content();
        line->addWidget(invite_);
        line->addStretch(1);
            members->addRow(row);
    }
    column->addWidget(members);
    column->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    const ProjectActionItem primary = actions_.primary;
    primary_ = new QPushButton(toQString(primary.title()), content_);
    primary_->setObjectName("primaryLifecycleAction");
    primary_->setFlat(true);
    primary_->setCursor(Qt::PointingHandCursor);
    // Focused, it is ringed as every kit button is: a pale fill would read as pressed.
    primary_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 2px solid transparent; border-radius: 6px;"
                                           " padding: 0; } QPushButton:focus { border-color: %3; }"
                                           "QPushButton:disabled { color: %2; }")
                                .arg(Theme::color(DovedeColor::critical).name(QColor::HexArgb),
                                     Theme::inkFaint().name(QColor::HexArgb),
                                     InspectorButtons::focusRingColor().name(QColor::HexArgb)));
    primary_->setEnabled(primary.isEnabled);
    // As wide as its title: the action and its reason start at the leading edge.
    primary_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The kind is captured by value, so the click reports the action this button was titled with
    // and does not read actions_ again.
    connect(primary_, &QPushButton::clicked, this, [this, kind = primary.kind] {
        if (onAction_) onAction_(kind);
    });
    footer->addWidget(primary_, 0, Qt::AlignTop);
    primaryReason_ = KitLabels::make(primary.disabledReason ? toQString(*primary.disabledReason) : QString(),
                                     Theme::font(12), Theme::inkSoft(), content_);
    primaryReason_->setWordWrap(true);
    primaryReason_->setVisible(primary.disabledReason.has_value());
    footer->addWidget(primaryReason_, 1);
    // Takes the room a missing reason leaves, so the button never spreads over it.
    footer->addStretch(0);
    column->addLayout(footer);
    body_->addWidget(content_);
    content_->show();
}

// Puts the reporting group into the new content, making, keeping or dropping it as the workspace's
// first project requires. It counts on rebuild having moved an existing group out of the old
// content already.
void ProjectDetailPane::placeAgentReporting(QVBoxLayout* column) {
    if (workspace_.projects.empty()) {
        delete reporting_;
        reporting_ = nullptr;
        return;
    }
    const AgentProjectRef project{workspace_.id, workspace_.projects.front().id};
    // A group belongs to one project for its whole life: reused for another, it would show the
    // first one's progress or refusal there. Deleting it does not stop a running request, whose
    // answer is then dropped by the group's own guard.
    if (reporting_ && reporting_->project() != project) {
        delete reporting_;
        reporting_ = nullptr;
    }
    if (!reporting_) {
        // The callbacks hold the store and the task scope by reference and do not go through the
        // pane, so both must outlive the group.
        ConnectionsStore& connections = stores_.connections;
        TaskScope& tasks = stores_.tasks;
        ProjectAgentReporting::Source source{
            [&connections](const UUID& projectID) -> std::optional<AgentReportingState> {
                const auto& states = connections.agentReportingStates();
                const auto found = states.find(projectID);
                // A project missing from the map counts as not read yet, which the group tells
                // apart from a state that was read.
                if (found == states.end()) return std::nullopt;
                return found->second;
            },
            [&connections] { return connections.agentConnections(); },
            [&connections]() -> std::optional<UUID> {
                const auto target = connections.agentConnectionTargetProject();
                if (!target) return std::nullopt;
                return target->serverProjectID;
            },
            [viewer = stores_.viewer] { return viewer().has_value(); },
            [&connections, &tasks](AgentProjectRef ref, std::function<void(std::optional<std::string>)> done) {
                tasks.start(connections.enableAgentReporting(ref), std::move(done));
            },
            [&connections, &tasks] { tasks.start(connections.refreshAgentReportingStates(4)); },
            stores_.manageConnections};
        reporting_ = new ProjectAgentReporting(std::move(source), project, workspace_.name, content_);
    } else {
        reporting_->setParent(content_);
        reporting_->setProjectName(workspace_.name);
        // setProjectName refreshes only when the name differs, while the rebuild may have come
        // with other changes, so the group is refreshed here in any case.
        reporting_->refresh();
    }
    column->addWidget(reporting_);
    // Needed for a kept group: rebuild hid it explicitly and setParent hides a widget too, so
    // showing content_ alone would leave it out of sight.
    reporting_->show();
}

}  // namespace dovede::app
