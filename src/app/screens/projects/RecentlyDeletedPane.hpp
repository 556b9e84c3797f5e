#pragma once

#include <QWidget>

#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/projections/projects/ProjectsPaneList.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

// The projects deleted within the restore window: the shared ones (restored by their
// owner on a computer that has them) and this computer's own, each with its countdown.
class RecentlyDeletedPane : public QWidget {
    Q_OBJECT

public:
    RecentlyDeletedPane(ProjectsPaneStores stores, QWidget* parent = nullptr);

    // Redraws when the lists, the clock's minute or the working flag changed.
    void update(const ProjectsPaneList& list, Instant now);
    // Each row's "name|countdown|Restore or note", shared rows first.
    QStringList rowTexts() const { return texts_; }
    const std::vector<QPushButton*>& sharedRestoreButtons() const { return sharedRestores_; }
    const std::vector<QPushButton*>& localRestoreButtons() const { return localRestores_; }

private:
    ProjectsPaneStores stores_;
    std::vector<SharedWorkspace> shared_;
    std::vector<WorkspaceProject> local_;
    std::optional<Instant> drawnAt_;
    bool drawnWorking_ = false;
    QVBoxLayout* column_;
    QWidget* groups_ = nullptr;
    QStringList texts_;
    std::vector<QPushButton*> sharedRestores_;
    std::vector<QPushButton*> localRestores_;
};

}  // namespace dovede::app
