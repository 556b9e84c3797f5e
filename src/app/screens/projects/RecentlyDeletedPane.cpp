#include "app/screens/projects/RecentlyDeletedPane.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

RecentlyDeletedPane::RecentlyDeletedPane(ProjectsPaneStores stores, QWidget* parent)
    : QWidget(parent), stores_(std::move(stores)) {
    setObjectName("recentlyDeletedPane");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(28, 24, 28, 24);
    column_->setSpacing(20);
    column_->addWidget(new PaneTitle("Recently Deleted",
                                     "Restore a deleted project within " + WorkspaceLifecycle::retentionPhrase() +
                                         ". After that it's gone for good.",
                                     this));
    column_->addStretch(1);
}

void RecentlyDeletedPane::update(const ProjectsPaneList& list, Instant now) {
    const bool working = stores_.isWorking();
    if (groups_ && list.deletedShared == shared_ && list.deletedLocal == local_ && drawnAt_ == now &&
        drawnWorking_ == working) {
        return;
    }
    shared_ = list.deletedShared;
    local_ = list.deletedLocal;
    drawnAt_ = now;
    drawnWorking_ = working;
    if (groups_) {
        // Out of the layout and out of sight now; deleted once control returns to the loop.
        column_->removeWidget(groups_);
        groups_->hide();
        groups_->deleteLater();
    }
    groups_ = new QWidget(this);
    auto* groupColumn = new QVBoxLayout(groups_);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(20);
    texts_.clear();
    sharedRestores_.clear();
    localRestores_.clear();

    const auto row = [&](SettingsGroup* group, const std::string& name, const std::optional<std::string>& countdown) {
        auto* line = new SettingsRow(group);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(KitLabels::make(toQString(name), Theme::font(13), Theme::ink(), line));
        if (countdown) {
            // The countdown wraps rather than giving way to a note beside it.
            auto* phrase = KitLabels::make(toQString(*countdown), Theme::font(12), Theme::inkSoft(), line);
            phrase->setWordWrap(true);
            phrase->setMinimumWidth(phrase->fontMetrics().horizontalAdvance(QStringLiteral("Deleted. Restorable")));
            texts->addWidget(phrase);
        }
        line->content()->addLayout(texts, 1);
        group->addRow(line);
        return line;
    };

    if (!shared_.empty()) {
        auto* group = new SettingsGroup("Shared", groups_);
        for (const auto& workspace : shared_) {
            const auto countdown = workspace.lifecycle().restoreWindowPhrase(now);
            auto* line = row(group, workspace.name, countdown);
            const auto local = stores_.localProjectID(workspace.id);
            const auto offer = RecentlyDeletedPresentation::restore(workspace.role == SharedWorkspaceRole::owner,
                                                                    local.has_value());
            QString trailing;
            if (offer.note) {
                trailing = toQString(*offer.note);
                line->content()->addWidget(KitLabels::make(trailing, Theme::font(12), Theme::inkSoft(), line));
            } else {
                trailing = QStringLiteral("Restore");
                auto* restore = new QPushButton(trailing, line);
                restore->setObjectName("restoreShared");
                InspectorButtons::dressPlain(restore);
                restore->setEnabled(!working);
                connect(restore, &QPushButton::clicked, this, [this, id = workspace.id] {
                    if (const auto project = stores_.localProjectID(id)) {
                        stores_.tasks.start(stores_.projects.restoreSharedProject(*project));
                    }
                });
                sharedRestores_.push_back(restore);
                line->content()->addWidget(restore);
            }
            texts_ << toQString(workspace.name) + "|" + (countdown ? toQString(*countdown) : QString()) + "|" + trailing;
        }
        groupColumn->addWidget(group);
    }
    if (!local_.empty()) {
        auto* group = new SettingsGroup(toQString(RecentlyDeletedPresentation::localGroupTitle), groups_);
        for (const auto& project : local_) {
            std::optional<std::string> countdown;
            if (project.deletedAt) {
                countdown = WorkspaceLifecycle::deleted(*project.deletedAt, std::nullopt,
                                                        project.deletedAt->addingSeconds(WorkspaceLifecycle::retention))
                                .restoreWindowPhrase(now);
            }
            auto* line = row(group, project.name, countdown);
            auto* restore = new QPushButton("Restore", line);
            restore->setObjectName("restoreLocal");
            InspectorButtons::dressPlain(restore);
            connect(restore, &QPushButton::clicked, this,
                    [this, id = project.id] { (void)stores_.projects.restoreLocalProject(id); });
            localRestores_.push_back(restore);
            line->content()->addWidget(restore);
            texts_ << toQString(project.name) + "|" + (countdown ? toQString(*countdown) : QString()) + "|Restore";
        }
        groupColumn->addWidget(group);
    }
    column_->insertWidget(1, groups_);
    groups_->show();
}

}  // namespace dovede::app
