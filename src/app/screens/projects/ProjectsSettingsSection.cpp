/*
 * Shows a sidebar of shared projects beside one detail pane and keeps both in step with the
 * stores. Store changes, row clicks and arrow keys all lead to refresh(), which reads the stores
 * into list_, settles selection_, and then brings the sidebar, the detail and the actions menu
 * into line with it, reusing widgets where it can. That order matters, because the selection shown
 * is worked out from selection_ and list_ together. Creating a project or acting on one is only
 * requested here, by presenting a sheet. The footer stands outside the layout, and placeFooter()
 * moves it as the page around it scrolls or resizes.
 */
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/projects/InvitationsPane.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/projects/RecentlyDeletedPane.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/projections/projects/ProjectsPanePresentation.hpp"
#include "core/projections/settings/SettingsInvitationProjection.hpp"
#include "core/projections/sync/StrandedHandBackPresentation.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

// The visible line is the background of a frame one pixel thick, with the frame's own border
// switched off. Only the thickness is fixed; the length is left to the layout or the caller.
QFrame* hairline(QFrame::Shape shape, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    QColor tint = Theme::ink();
    tint.setAlphaF(0.08f);
    line->setStyleSheet(QStringLiteral("QFrame { color: %1; background: %1; border: none; }").arg(tint.name(QColor::HexArgb)));
    if (shape == QFrame::HLine) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
    }
    return line;
}

// The button shows no text, so the help string serves as both its tooltip and its accessible name.
QToolButton* iconButton(std::string_view symbol, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(Symbols::icon(symbol));
    button->setAutoRaise(true);
    button->setFixedSize(28, 24);
    PlainToolTip::set(button, help);
    button->setAccessibleName(help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

constexpr int sidebarWidth = 280;

}  // namespace

// Builds the widgets empty and leaves the filling to the refresh() at the end. Event filters go in
// along the way, so eventFilter() and placeFooter() can run before the later members are set.
ProjectsSettingsSection::ProjectsSettingsSection(const ProjectsPaneStores& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
    setObjectName("projectsSettingsSection");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(KitLabels::make("Projects you share with other people, grouped by who pays for them.",
                                      Theme::font(13), Theme::inkSoft(), this));

    noticeBox_ = new SettingsBox(this);
    auto* noticeRow = new QHBoxLayout(noticeBox_);
    noticeRow->setContentsMargins(14, 10, 14, 10);
    noticeRow->setSpacing(10);
    notice_ = KitLabels::make(QString(), Theme::font(13), Theme::ink(), noticeBox_);
    notice_->setObjectName("moveNotice");
    notice_->setWordWrap(true);
    noticeRow->addWidget(notice_, 1);
    auto* dismiss = new QPushButton("Dismiss", noticeBox_);
    dismiss->setObjectName("dismissNotice");
    dismiss->setFlat(true);
    dismiss->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(Theme::accent().name(QColor::HexArgb)));
    // Goes through setMoveNotice() so that the stored notice, the label and the box are cleared
    // together.
    connect(dismiss, &QPushButton::clicked, this, [this] { setMoveNotice(std::nullopt); });
    noticeRow->addWidget(dismiss, 0, Qt::AlignTop);
    noticeBox_->hide();
    column->addWidget(noticeBox_);

    // No project's banner shows these: the project they were typed in cannot be opened.
    stranded_ = new QWidget(this);
    stranded_->setObjectName("strandedHandBacks");
    auto* strandedColumn = new QVBoxLayout(stranded_);
    strandedColumn->setContentsMargins(0, 0, 0, 0);
    strandedColumn->setSpacing(8);
    strandedColumn->addWidget(KitLabels::make(StrandedHandBackPresentation::title, Theme::font(13, QFont::DemiBold),
                                              Theme::ink(), stranded_));
    strandedBanner_ = new SharedEditHandBackBanner(stranded_);
    strandedBanner_->setObjectName("strandedHandBackBanner");
    connect(strandedBanner_, &SharedEditHandBackBanner::dismissRequested, this, [this](qint64 handBackID) {
        // Calling an empty std::function throws, and this callback is optional. The banner is not
        // emptied here; refresh() reads the notices again from the stores.
        if (stores_.dismissHandBack) stores_.dismissHandBack(handBackID);
    });
    strandedColumn->addWidget(strandedBanner_);
    stranded_->hide();
    column->addWidget(stranded_);

    auto* box = new SettingsBox(this);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(0);
    auto* sideColumn = new QWidget(box);
    sideColumn->setFixedWidth(sidebarWidth);
    auto* side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    sidebar_ = new QWidget(sideColumn);
    sidebar_->setObjectName("projectsSidebar");
    sidebar_->setAccessibleName("Projects");
    // The rows refuse focus themselves, so the sidebar takes it for them, by Tab or by click.
    sidebar_->setFocusPolicy(Qt::StrongFocus);
    // The list holds the keys as one stop (Up and Down choose): ringed while it does.
    KeyboardRing::attach(sidebar_, 12);
    sidebar_->installEventFilter(this);
    entries_ = new QVBoxLayout(sidebar_);
    entries_->setContentsMargins(6, 10, 6, 10);
    entries_->setSpacing(2);
    noProjects_ = KitLabels::make("No shared projects yet.", Theme::font(12.5), Theme::inkSoft(), sidebar_);
    noProjects_->setContentsMargins(10, 0, 10, 0);
    side->addWidget(sidebar_);
    // Takes up the spare height, so the rows stay at the top and the footer's space sits at the
    // bottom.
    side->addStretch(1);
    sideColumn_ = sideColumn;
    // Resizes, moves and layout requests of the column shift the footer's place, and eventFilter()
    // answers them with placeFooter().
    sideColumn->installEventFilter(this);
    footer_ = new QWidget(sideColumn);
    footer_->setObjectName("projectsListFooter");
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(hairline(QFrame::HLine, footer_));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(2);
    plus_ = iconButton("plus", "New project", footer_);
    plus_->setObjectName("newProject");
    connect(plus_, &QToolButton::clicked, this, &ProjectsSettingsSection::showCreateProject);
    bar->addWidget(plus_);
    auto* divider = hairline(QFrame::VLine, footer_);
    divider->setFixedHeight(16);
    bar->addWidget(divider);
    actions_ = iconButton("ellipsis", "Actions for the selected project", footer_);
    actions_->setObjectName("projectActions");
    actions_->setPopupMode(QToolButton::InstantPopup);
    actions_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // One menu for the life of the button; rebuildMenu() empties and refills it on each refresh().
    actions_->setMenu(new QMenu(actions_));
    bar->addWidget(actions_);
    bar->addStretch(1);
    footerColumn->addLayout(bar);
    // The footer's place at the column's foot, kept in the layout; the footer itself is
    // placed by hand over it, or higher.
    footerSpace_ = new QWidget(sideColumn);
    // Read only after the bar has been filled, since the hint comes from the footer's contents.
    // placeFooter() later takes the footer's height from this spacer.
    footerSpace_->setFixedHeight(footer_->sizeHint().height());
    side->addWidget(footerSpace_);
    boxRow->addWidget(sideColumn);
    // The box is the side column's parent, which eventFilter() also treats as a reason to place
    // the footer again.
    box->installEventFilter(this);
    boxRow->addWidget(hairline(QFrame::VLine, box));
    auto* detailArea = new QWidget(box);
    detailArea->setMinimumHeight(420);
    detailHolder_ = new QVBoxLayout(detailArea);
    detailHolder_->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(detailArea, 1);
    column->addWidget(box);

    error_ = KitLabels::make(QString(), Theme::font(13), Theme::color(DovedeColor::critical), this);
    error_->setObjectName("projectsError");
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    column->addStretch(1);

    // A failure from before the pane came on screen is not this pane's to show.
    stores_.lastError.write(std::nullopt);
    // Subscribing after that write keeps the clearing of the error from coming back as a refresh()
    // of its own.
    subscription_ = stores_.notifications.subscribe(ProjectsPaneStores::fields(),
                                                    [this](const WorkspaceStoreFieldSet&) { refresh(); });
    // Fills the pane at once, without waiting for a store to change.
    refresh();
}

// Shared by the footer's plus button and the button in the empty detail.
void ProjectsSettingsSection::showCreateProject() {
    stores_.presentSheet(PresentedSheet{PresentedSheet::CreateProject{}});
}

// Reaches every pane of this kind at any depth under the window. When there is none, the notice is
// dropped, as nothing here keeps it for later.
void ProjectsSettingsSection::showMoveNotice(QWidget& window, const std::string& notice) {
    for (auto* pane : window.findChildren<ProjectsSettingsSection*>()) pane->setMoveNotice(notice);
}

// selection_ holds what was last chosen, which list_ may no longer contain; this resolves the two
// into the entry to show. Code that draws or steps through the list uses this result, not
// selection_ itself.
std::optional<ProjectsPaneSelection> ProjectsSettingsSection::shownSelection() const {
    return ProjectsPanePresentation::selection(selection_, list_);
}

// Null when the entry has no row, which rebuildSidebar() takes as the sign to make one.
ProjectsListRow* ProjectsSettingsSection::row(const ProjectsPaneSelection& entry) const {
    const auto found = rows_.find(entry);
    return found == rows_.end() ? nullptr : found->second;
}

std::vector<ProjectsListRow*> ProjectsSettingsSection::rowsInOrder() const {
    std::vector<ProjectsListRow*> ordered;
    for (const auto& entry : order_) ordered.push_back(row(entry));
    return ordered;
}

// The detail pane and the footer menu both get their actions from here, so they agree on what is
// offered and enabled. The result depends on the viewer, on whether a local project stands for the
// workspace, and on the working flag, so it is worked out afresh on each refresh().
ProjectActions ProjectsSettingsSection::actionsFor(const SharedWorkspace& workspace) const {
    return ProjectActionsPresentation::actions(workspace, stores_.viewer(), stores_.localProjectID(workspace.id).has_value(),
                                               stores_.isWorking());
}

void ProjectsSettingsSection::select(const ProjectsPaneSelection& entry) {
    selection_ = entry;
    // Focus moves to the sidebar so that Up and Down carry on from the row just clicked.
    sidebar_->setFocus(Qt::MouseFocusReason);
    refresh();
}

// Nullopt hides the box. The label is set from moveNotice_, because the argument has already been
// moved from by then.
void ProjectsSettingsSection::setMoveNotice(std::optional<std::string> notice) {
    moveNotice_ = std::move(notice);
    notice_->setText(moveNotice_ ? toQString(*moveNotice_) : QString());
    noticeBox_->setVisible(moveNotice_.has_value());
}

// Safe to call again with nothing changed: it compares the new state with what it stored last time
// and keeps the widgets that still fit. Each step uses results of the ones before it, so the order
// should be kept.
void ProjectsSettingsSection::refresh() {
    // A changed list of workspaces (not the first one read) with projects whose reporting
    // was never read asks for their states; the answers come back through the store.
    std::vector<UUID> workspaceIDs;
    for (const auto& workspace : stores_.workspaces()) workspaceIDs.push_back(workspace.id);
    // The ids are compared in sequence, so a reordering counts as a change too, while a rename
    // does not.
    const bool listChanged = workspaceIDs_ && *workspaceIDs_ != workspaceIDs;
    // Stored before the request starts, so a refresh() brought on by its answers does not find the
    // same change again.
    workspaceIDs_ = std::move(workspaceIDs);
    if (listChanged && stores_.connections.hasUnreadAgentReportingTargets()) {
        stores_.tasks.start(stores_.connections.refreshAgentReportingStates(4));
    }
    // Read once, so the invitations and the deleted projects are worked out for the same moment.
    const Instant now = stores_.clock();
    const auto invitations =
        SettingsInvitationProjection::rows(stores_.sharing.pendingInvitations(), now, stores_.teams.linkedCompanyIDs(),
                                           stores_.sharing.sharedNotifications());
    // The list needs only how many invitations there are; the rows themselves go to the
    // invitations pane further down.
    list_ = ProjectsPanePresentation::list(stores_.workspaces(), static_cast<int>(invitations.size()),
                                           stores_.projects.recentlyDeletedProjects(), now, stores_.locale());
    auto order = list_.order();
    // The project just created is opened in the window and listed, in either order.
    std::optional<UUID> openWorkspace;
    for (const auto& workspace : stores_.workspaces()) {
        const auto local = stores_.localProjectID(workspace.id);
        // There is no early exit, so if several workspaces stood for the open project, the last
        // would win.
        if (local && *local == stores_.activeProjectID()) openWorkspace = workspace.id;
    }
    const bool opened = openWorkspace != openWorkspace_;
    // A rename or a state change alters neither the order nor the open workspace, so it leaves the
    // selection alone.
    if (order != order_ || opened) {
        // Passes the order as it stood when the open workspace last changed, not the previous
        // order. Say that order is [A]. B is listed first, giving [A, B], and the stored order
        // stays [A]; when B opens in a later refresh(), it still counts as absent from the order
        // passed here. Only then does the stored order become [A, B], so this call must come
        // before the next line.
        selection_ = ProjectsPanePresentation::selectionAfterChange(
            selection_, orderWhenOpened_.value_or(std::vector<ProjectsPaneSelection>{}), list_, openWorkspace);
        if (opened || !orderWhenOpened_) orderWhenOpened_ = order;
        openWorkspace_ = openWorkspace;
        // Moved last, since the line that stores orderWhenOpened_ still copies from it.
        order_ = std::move(order);
    }
    // Resolved once, after selection_ is settled, so that the sidebar, the detail and the menu
    // show the same entry.
    const auto shown = shownSelection();
    rebuildSidebar(shown);
    rebuildDetail(shown);
    rebuildMenu(shown);
    // rebuildDetail() only makes or keeps this pane; its rows are set here, for a new pane and a
    // kept one alike. The cast gives null for any other detail.
    if (auto* pane = qobject_cast<InvitationsPane*>(detail_)) pane->update(invitations);
    if (auto* pane = qobject_cast<RecentlyDeletedPane*>(detail_)) pane->update(list_, now);
    plus_->setEnabled(!stores_.isWorking());
    // This button exists only in the empty detail, so it is looked up by name each time and is
    // null otherwise.
    if (auto* create = detail_ ? detail_->findChild<QPushButton*>("emptyNewProject") : nullptr) {
        create->setEnabled(!stores_.isWorking());
    }
    strandedBanner_->setNotices(stores_.strandedHandBacks ? stores_.strandedHandBacks()
                                                          : std::vector<SharedEditHandBackNotice>{});
    // The heading and the banner share this container, so both vanish when no notice is left.
    stranded_->setVisible(!strandedBanner_->noticeViews().empty());
    const auto sentence = stores_.lastError.read();
    error_->setText(sentence ? toQString(*sentence) : QString());
    error_->setVisible(sentence.has_value());
}

// Works in four steps: plan the items, refill the layout if the plan differs from it, show what is
// planned, and retire what is not. Rows are matched by entry and headings by group id, so a kept
// one is reused even when its text or position changes.
void ProjectsSettingsSection::rebuildSidebar(const std::optional<ProjectsPaneSelection>& shown) {
    // The sidebar's items in order, a null for each gap. The layout is filled again only
    // when they change; a store change that leaves the list as it stands (a rename, a
    // state) only updates the rows, so hundreds of rows are not laid in again.
    std::vector<QWidget*> planned;
    std::unordered_map<ProjectsPaneSelection, ProjectsListRow*> keptRows;
    std::map<std::string, QLabel*> keptHeadings;
    // Finds or makes the row for an entry and adds it to the plan, so the order of calls is the
    // order on screen. Call it once per entry in a pass: a new row does not enter rows_ until the
    // end, and a second call would make another.
    const auto rowFor = [&](const ProjectsPaneSelection& entry) {
        ProjectsListRow* made = row(entry);
        if (!made) {
            made = new ProjectsListRow(sidebar_);
            // A row holding the keyboard would keep the arrows as a button does.
            made->installEventFilter(this);
            connect(made, &QAbstractButton::clicked, this, [this, entry] { select(entry); });
        }
        keptRows[entry] = made;
        planned.push_back(made);
        return made;
    };
    const auto& states = stores_.connections.agentReportingStates();
    if (list_.showsInvitations()) {
        rowFor(ProjectsPaneSelection::invitations())
            ->present("Invitations", std::nullopt, shown == ProjectsPaneSelection::invitations(),
                      {ProjectsListRow::Trailing::Kind::badge, list_.invitationCount});
        planned.push_back(nullptr);
    }
    const auto activeProject = stores_.activeProjectID();
    for (const auto& group : list_.groups) {
        QLabel* heading = nullptr;
        if (const auto found = headings_.find(group.id()); found != headings_.end()) {
            heading = found->second;
        } else {
            heading = KitLabels::make(QString(), Theme::font(11, QFont::DemiBold), Theme::inkSoft(), sidebar_);
            heading->setContentsMargins(10, 0, 10, 2);
        }
        // Set for reused headings too, as a group's title can change while its id stays.
        heading->setText(toQString(ProjectsPanePresentation::groupTitle(group)).toUpper());
        keptHeadings[group.id()] = heading;
        planned.push_back(heading);
        for (const auto& workspace : group.workspaces) {
            const auto entry = ProjectsPaneSelection::project(workspace.id);
            const auto local = stores_.localProjectID(workspace.id);
            const bool isOpen = local && *local == activeProject;
            rowFor(entry)->present(workspace.name, ProjectsPanePresentation::rowSubtitle(workspace, isOpen), shown == entry,
                                   ProjectsPanePresentation::reportsAgents(workspace, states)
                                       ? ProjectsListRow::Trailing{ProjectsListRow::Trailing::Kind::agentsDot, 0}
                                       : ProjectsListRow::Trailing{});
        }
        planned.push_back(nullptr);
    }
    // This label is never retired. With groups present it is hidden and left out of the plan, but
    // stays a child of the sidebar for the next time.
    noProjects_->setVisible(list_.groups.empty());
    if (list_.groups.empty()) planned.push_back(noProjects_);
    if (list_.showsRecentlyDeleted()) {
        rowFor(ProjectsPaneSelection::recentlyDeleted())
            ->present("Recently Deleted", std::nullopt, shown == ProjectsPaneSelection::recentlyDeleted(),
                      {ProjectsListRow::Trailing::Kind::count, list_.recentlyDeletedCount()});
    }
    // With invitations and one group of two projects, the plan is row, gap, heading, row, row,
    // gap: 6 items. If one project goes away the plan has 5, the counts differ, and the layout is
    // refilled. With equal counts, each position must hold the very same widget, or a spacer where
    // the plan has a null.
    bool laidOut = entries_->count() == static_cast<int>(planned.size());
    for (int index = 0; laidOut && index < entries_->count(); ++index) {
        QLayoutItem* item = entries_->itemAt(index);
        QWidget* wanted = planned[static_cast<std::size_t>(index)];
        laidOut = wanted ? item->widget() == wanted : item->spacerItem() != nullptr;
    }
    if (!laidOut) {
        // Every item out without deleting; the rows and headings still wanted go back in order.
        while (auto* item = entries_->takeAt(0)) delete item;
        for (QWidget* widget : planned) {
            if (widget) {
                entries_->addWidget(widget);
            } else {
                entries_->addSpacing(24);
            }
        }
    }
    for (QWidget* widget : planned) {
        // Rows and headings made in this pass under a visible sidebar start out hidden. The
        // empty-list label is skipped because its visibility was set above.
        if (widget && widget != noProjects_) widget->show();
    }
    // Hidden at once but deleted later, because this can run inside a row's own click, by way of
    // select() and refresh().
    for (auto& [entry, widget] : rows_) {
        if (keptRows.contains(entry)) continue;
        widget->hide();
        widget->deleteLater();
    }
    for (auto& [id, widget] : headings_) {
        if (keptHeadings.contains(id)) continue;
        widget->hide();
        widget->deleteLater();
    }
    // Replaced last: the lookups above need the old maps to find reusable widgets, and the loops
    // need them to find the ones to retire.
    rows_ = std::move(keptRows);
    headings_ = std::move(keptHeadings);
}

void ProjectsSettingsSection::dropDetail() {
    // After a drop detail_ is null, so a caller must assign a new pane before it is added to the
    // layout.
    if (!detail_) return;
    // Out of the layout and out of sight now; deleted once control returns to the loop.
    detailHolder_->removeWidget(detail_);
    detail_->hide();
    detail_->deleteLater();
    detail_ = nullptr;
}

// Keeps the current pane when it already shows the right thing, so its widgets and their state
// survive a store change. The early returns skip the layout code at the end, which is meant for a
// newly made pane only.
void ProjectsSettingsSection::rebuildDetail(const std::optional<ProjectsPaneSelection>& shown) {
    const auto detail = ProjectsPanePresentation::detail(shown, list_);
    switch (detail.kind) {
        case ProjectsPaneDetail::Kind::project: {
            const SharedWorkspace& workspace = *detail.workspace;
            auto* current = qobject_cast<ProjectDetailPane*>(detail_);
            // The type alone is not enough here: another project needs a new pane, as the
            // lifecycle callback below is bound to one workspace id.
            if (current && current->workspaceID() == workspace.id) {
                current->update(workspace, actionsFor(workspace));
                return;
            }
            dropDetail();
            // Copied for the callback, which outlives the workspace reference.
            const UUID id = workspace.id;
            detail_ = new ProjectDetailPane(stores_, workspace, actionsFor(workspace),
                                            [this, id](ProjectActionItem::Kind kind) { requestLifecycle(id, kind); }, this);
            break;
        }
        case ProjectsPaneDetail::Kind::invitations:
            if (qobject_cast<InvitationsPane*>(detail_)) return;
            dropDetail();
            detail_ = new InvitationsPane(stores_, this);
            break;
        case ProjectsPaneDetail::Kind::recentlyDeleted:
            if (qobject_cast<RecentlyDeletedPane*>(detail_)) return;
            dropDetail();
            detail_ = new RecentlyDeletedPane(stores_, this);
            break;
        case ProjectsPaneDetail::Kind::empty: {
            // The empty detail is a plain QWidget with no type of its own to cast to, so its
            // object name identifies it.
            if (detail_ && detail_->objectName() == "projectsEmpty") return;
            dropDetail();
            detail_ = new QWidget(this);
            detail_->setObjectName("projectsEmpty");
            auto* column = new QVBoxLayout(detail_);
            column->setContentsMargins(32, 32, 32, 32);
            column->setSpacing(10);
            column->addStretch(1);
            auto* title = KitLabels::make("No shared projects yet", Theme::font(17, QFont::DemiBold), Theme::ink(), detail_);
            title->setAlignment(Qt::AlignCenter);
            column->addWidget(title);
            auto* line = KitLabels::make("Create one to work with other people. You can invite them once it exists.",
                                         Theme::font(13), Theme::inkSoft(), detail_);
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(true);
            line->setMaximumWidth(320);
            column->addWidget(line, 0, Qt::AlignHCenter);
            // Made enabled whatever the stores are doing; refresh() sets the right state straight
            // after this method returns.
            auto* create = new QPushButton("New Project…", detail_);
            create->setObjectName("emptyNewProject");
            InspectorButtons::dressProminent(create);
            connect(create, &QPushButton::clicked, this, &ProjectsSettingsSection::showCreateProject);
            column->addSpacing(6);
            column->addWidget(create, 0, Qt::AlignHCenter);
            column->addStretch(1);
            break;
        }
    }
    // The layout moves the pane from this widget to the detail area, which then owns it.
    detailHolder_->addWidget(detail_);
    detail_->show();
}

void ProjectsSettingsSection::rebuildMenu(const std::optional<ProjectsPaneSelection>& shown) {
    QMenu* menu = actions_->menu();
    // Deletes the menu's own actions together with their connections, so nothing from the last
    // project can still be triggered.
    menu->clear();
    const auto workspace = list_.workspace(shown);
    // With invitations, deleted projects or nothing selected there is no workspace, so the button
    // is disabled and its menu stays empty.
    actions_->setEnabled(workspace.has_value());
    if (!workspace) return;
    const UUID id = workspace->id;
    for (const auto& item : actionsFor(*workspace).menu) {
        if (item.isDestructive()) menu->addSeparator();
        // "&" shows as typed.
        QString title = toQString(item.title());
        // A single "&" would mark the next letter as a shortcut: "R&D" is passed as "R&&D", which
        // Qt draws as "R&D".
        title.replace('&', QStringLiteral("&&"));
        QAction* action = menu->addAction(title);
        action->setEnabled(item.isEnabled);
        connect(action, &QAction::triggered, this, [this, id, kind = item.kind] { requestLifecycle(id, kind); });
        if (item.disabledReason) {
            QString reason = toQString(*item.disabledReason);
            reason.replace('&', QStringLiteral("&&"));
            // The reason stands as a disabled line right under its action, so it can be read but
            // not chosen.
            menu->addAction(reason)->setEnabled(false);
        }
    }
}

// The fresh UUID tells this request apart from an earlier one for the same project and action.
void ProjectsSettingsSection::requestLifecycle(UUID workspaceID, ProjectActionItem::Kind kind) {
    stores_.presentSheet(PresentedSheet{PresentedSheet::ProjectLifecycle{UUID::random(), workspaceID, kind}});
}

void ProjectsSettingsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // By the time it is shown, the pane normally sits inside its page, so the scroll area around
    // it can be found. Later shows find it already known and only place the footer.
    watchPage();
    placeFooter();
}

// Looks upward for the nearest scroll area whose viewport holds this pane. Without one,
// pageViewport_ stays null and the footer rests at the column's foot.
void ProjectsSettingsSection::watchPage() {
    if (pageViewport_) return;
    for (QWidget* at = parentWidget(); at != nullptr; at = at->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(at);
        if (area == nullptr || !area->viewport()->isAncestorOf(this)) continue;
        pageViewport_ = area->viewport();
        pageViewport_->installEventFilter(this);
        // Scrolling changes the value, while a change in the page's or the viewport's height
        // changes the range; either can move the visible bottom edge.
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProjectsSettingsSection::placeFooter);
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ProjectsSettingsSection::placeFooter);
        return;
    }
}

void ProjectsSettingsSection::placeFooter() {
    // Events reach here while the pane is still being built.
    if (footer_ == nullptr || footerSpace_ == nullptr) return;
    const int height = footerSpace_->height();
    const int foot = footerSpace_->y();
    int top = foot;
    if (pageViewport_ && isVisible()) {
        // Gives the viewport's bottom edge in the side column's coordinates. mapFrom() needs the
        // viewport to be an ancestor, which watchPage() has checked.
        const int visibleBottom = sideColumn_->mapFrom(pageViewport_, QPoint(0, pageViewport_->height())).y();
        // QRect::bottom() is the last row of pixels inside the rectangle, so one more gives the
        // first row below the list.
        const int listBottom = sidebar_->geometry().bottom() + 1;
        // Keeps the footer in view without covering the list. With the foot at 600, a height of 33
        // and the visible bottom at 500, it goes to 467. If the visible bottom is 310 and the list
        // ends at 300, 277 would overlap the list, so it stays at 300. Once the visible bottom
        // reaches 633, it rests at 600.
        top = std::max(listBottom, std::min(foot, visibleBottom - height));
    }
    footer_->setGeometry(0, top, sideColumn_->width(), height);
    // The footer can lie over its siblings in the column, so it has to be on top to be seen and
    // clicked.
    footer_->raise();
}

// Serves two jobs: placing the footer when the geometry around it changes, and moving the
// selection by arrow key. Geometry events are only observed and still reach their widget.
bool ProjectsSettingsSection::eventFilter(QObject* watched, QEvent* event) {
    const bool placeMoved = sideColumn_ != nullptr && (watched == sideColumn_ || watched == sideColumn_->parentWidget() ||
                                                       watched == pageViewport_.data());
    if (placeMoved &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest)) {
        placeFooter();
    }
    const bool listKey = watched == sidebar_ || qobject_cast<ProjectsListRow*>(watched) != nullptr;
    if (listKey && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Steps from the entry on screen, not from selection_, so the move starts where the
            // user sees it.
            const auto next = ProjectsPanePresentation::step(shownSelection(), key->key() == Qt::Key_Up ? -1 : 1, list_);
            // With no entry to move to, the key is passed on as if it had not been handled here.
            if (!next) return false;
            selection_ = next;
            refresh();
            // Consumes the key, so a scroll area around the pane does not scroll on the same
            // press.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dovede::app
