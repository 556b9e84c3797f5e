/*
 * Draws the deleted projects as up to two groups of rows, shared above local, under a fixed title.
 * Each update describes the listed projects anew as a name, a countdown and a note, and compares
 * that with what is drawn. The same ids in the same order with the same parts get new texts in
 * place; any other difference replaces the whole groups widget. The in-place path relies on the
 * line records running in the order of the descriptions, shared rows first. A Restore click goes
 * to the projects store, and its row stays until a later update brings a list without it.
 */
#include "app/screens/projects/RecentlyDeletedPane.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/projects/PaneTitle.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

RecentlyDeletedPane::RecentlyDeletedPane(const ProjectsPaneStores& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
    setObjectName("recentlyDeletedPane");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(28, 24, 28, 24);
    column_->setSpacing(20);
    column_->addWidget(new PaneTitle("Recently Deleted",
                                     "Restore a deleted project within " + WorkspaceLifecycle::retentionPhrase() +
                                         ". After that it's gone for good.",
                                     this));
    // The stretch keeps the title at the top and leaves layout index 1, between the two, as the
    // place where the groups go.
    column_->addStretch(1);
}

// A row without a countdown keeps its empty middle field, so a project named Atlas with a Restore
// button reads "Atlas||Restore".
QString RecentlyDeletedPane::Described::text() const {
    return toQString(name) + "|" + (countdown ? toQString(*countdown) : QString()) + "|" +
           (note ? toQString(*note) : QStringLiteral("Restore"));
}

RecentlyDeletedPane::Described RecentlyDeletedPane::describe(const SharedWorkspace& workspace, Instant now) const {
    // Depends on two facts: whether the role is owner, and whether a local project id is found for
    // the workspace. An offer without a note gives the row its button.
    const auto offer = RecentlyDeletedPresentation::restore(workspace.role == SharedWorkspaceRole::owner,
                                                            stores_.localProjectID(workspace.id).has_value());
    return {workspace.name, workspace.lifecycle().restoreWindowPhrase(now), offer.note};
}

RecentlyDeletedPane::Described RecentlyDeletedPane::describe(const WorkspaceProject& project, Instant now) {
    std::optional<std::string> countdown;
    if (project.deletedAt) {
        // The window's end is worked out here as the deletion time plus the retention, so local
        // rows get their phrase from the same function as shared ones.
        countdown = WorkspaceLifecycle::deleted(*project.deletedAt, std::nullopt,
                                                project.deletedAt->addingSeconds(WorkspaceLifecycle::retention))
                        .restoreWindowPhrase(now);
    }
    return {project.name, std::move(countdown), std::nullopt};
}

void RecentlyDeletedPane::update(const ProjectsPaneList& list, Instant now) {
    // Described anew on every call: a row's offer also follows the account's local copies.
    const bool working = stores_.isWorking();
    // Must be worked out before the two lists below are overwritten. Only ids are compared, so a
    // renamed project still counts as the same entry. With no groups widget yet this is false, so
    // the first call builds one even for empty lists.
    const bool sameEntries =
        groups_ && std::ranges::equal(list.deletedShared, shared_, {}, &SharedWorkspace::id, &SharedWorkspace::id) &&
        std::ranges::equal(list.deletedLocal, local_, {}, &WorkspaceProject::id, &WorkspaceProject::id);
    shared_ = list.deletedShared;
    local_ = list.deletedLocal;
    std::vector<Described> shared;
    for (const auto& workspace : shared_) shared.push_back(describe(workspace, now));
    std::vector<Described> local;
    for (const auto& project : local_) local.push_back(describe(project, now));
    const auto sameShapes = [](const std::vector<Described>& drawn, const std::vector<Described>& wanted) {
        return std::ranges::equal(drawn, wanted, [](const auto& a, const auto& b) { return a.sameShape(b); });
    };
    // A countdown or note that appears or goes away changes which widgets a row needs, so it
    // forces a rebuild even when the ids match.
    if (!sameEntries || !sameShapes(drawnShared_, shared) || !sameShapes(drawnLocal_, local)) {
        rebuild(shared, local, working);
    } else {
        // The labels skip a text they already show, so an unchanged row costs no layout.
        texts_.clear();
        std::size_t index = 0;
        for (const auto* described : {&shared, &local}) {
            for (const auto& row : *described) {
                const Line& line = lines_[index++];
                line.name->setText(toQString(row.name));
                // The label exists only if the drawn row had a countdown, and the matching shape
                // guarantees that the new description has one too.
                if (line.countdown) line.countdown->setText(toQString(*row.countdown));
                if (line.note) line.note->setText(toQString(*row.note));
                texts_ << row.text();
            }
        }
        for (auto* restore : sharedRestores_) restore->setEnabled(!working);
    }
    drawnShared_ = std::move(shared);
    drawnLocal_ = std::move(local);
}

// Reads the ids from shared_ and local_ by the same index as the descriptions, so update must
// store the new lists first.
void RecentlyDeletedPane::rebuild(const std::vector<Described>& shared, const std::vector<Described>& local,
                                  bool working) {
    if (groups_) {
        // Out of the layout and out of sight now; deleted once control returns to the loop.
        column_->removeWidget(groups_);
        groups_->hide();
        // Deleting at once would destroy a button still delivering its click, should that click
        // lead to this rebuild.
        groups_->deleteLater();
    }
    groups_ = new QWidget(this);
    auto* groupColumn = new QVBoxLayout(groups_);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(20);
    // These lists describe or point into the widgets just discarded, so they are emptied before
    // new rows are added.
    texts_.clear();
    lines_.clear();
    sharedRestores_.clear();
    localRestores_.clear();

    // The row's line and its labels; the trailing note or button is the caller's.
    const auto row = [&](SettingsGroup* group, const Described& described) {
        auto* line = new SettingsRow(group);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        Line made{KitLabels::make(toQString(described.name), Theme::font(13), Theme::ink(), line), nullptr, nullptr};
        texts->addWidget(made.name);
        if (described.countdown) {
            // The countdown wraps rather than giving way to a note beside it.
            made.countdown = KitLabels::make(toQString(*described.countdown), Theme::font(12), Theme::inkSoft(), line);
            made.countdown->setWordWrap(true);
            // A wrapping label can be squeezed very narrow, so its floor is this sample text
            // measured in the label's own font.
            made.countdown->setMinimumWidth(
                made.countdown->fontMetrics().horizontalAdvance(QStringLiteral("Deleted. Restorable")));
            texts->addWidget(made.countdown);
        }
        line->content()->addLayout(texts, 1);
        group->addRow(line);
        texts_ << described.text();
        // The line record is returned by value; a caller that adds a note sets it on its copy
        // before storing that in lines_.
        return std::pair{line, made};
    };

    if (!shared_.empty()) {
        auto* group = new SettingsGroup("Shared", groups_);
        for (std::size_t i = 0; i < shared_.size(); ++i) {
            auto [line, made] = row(group, shared[i]);
            if (shared[i].note) {
                made.note = KitLabels::make(toQString(*shared[i].note), Theme::font(12), Theme::inkSoft(), line);
                line->content()->addWidget(made.note);
            } else {
                auto* restore = new QPushButton(QStringLiteral("Restore"), line);
                restore->setObjectName("restoreShared");
                InspectorButtons::dressPlain(restore);
                restore->setEnabled(!working);
                // The id is captured by value because shared_ is replaced on each update. The
                // local project is looked up at click time, and if there is none by then the click
                // does nothing.
                connect(restore, &QPushButton::clicked, this, [this, id = shared_[i].id] {
                    if (const auto project = stores_.localProjectID(id)) {
                        stores_.tasks.start(stores_.projects.restoreSharedProject(*project));
                    }
                });
                sharedRestores_.push_back(restore);
                line->content()->addWidget(restore);
            }
            lines_.push_back(made);
        }
        groupColumn->addWidget(group);
    }
    if (!local_.empty()) {
        auto* group = new SettingsGroup(toQString(RecentlyDeletedPresentation::localGroupTitle), groups_);
        for (std::size_t i = 0; i < local_.size(); ++i) {
            auto [line, made] = row(group, local[i]);
            auto* restore = new QPushButton("Restore", line);
            restore->setObjectName("restoreLocal");
            InspectorButtons::dressPlain(restore);
            connect(restore, &QPushButton::clicked, this,
                    [this, id = local_[i].id] { (void)stores_.projects.restoreLocalProject(id); });
            localRestores_.push_back(restore);
            line->content()->addWidget(restore);
            lines_.push_back(made);
        }
        groupColumn->addWidget(group);
    }
    column_->insertWidget(1, groups_);
    groups_->show();
}

}  // namespace dovede::app
