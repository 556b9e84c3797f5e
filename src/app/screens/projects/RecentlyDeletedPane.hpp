#pragma once

#include <QWidget>

#include <optional>
#include <string>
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
    RecentlyDeletedPane(const ProjectsPaneStores& stores, QWidget* parent = nullptr);

    // Keeps its row widgets while the same projects stay in the same order with the same
    // parts and sets only their texts (a clock tick moves the countdowns); other rows are
    // built anew. The shared restore buttons follow the working flag.
    void update(const ProjectsPaneList& list, Instant now);
    // Each row's "name|countdown|Restore or note", shared rows first.
    QStringList rowTexts() const { return texts_; }
    const std::vector<QPushButton*>& sharedRestoreButtons() const { return sharedRestores_; }
    const std::vector<QPushButton*>& localRestoreButtons() const { return localRestores_; }

private:
    // One row as it is to be drawn; rows whose shapes match reuse each other's widgets.
    struct Described {
        std::string name;
        std::optional<std::string> countdown;
        // A shared row's sentence in place of its Restore button.
        std::optional<std::string> note;
        QString text() const;
        bool sameShape(const Described& other) const {
            return countdown.has_value() == other.countdown.has_value() && note.has_value() == other.note.has_value();
        }
    };
    struct Line {
        QLabel* name;
        QLabel* countdown;
        QLabel* note;
    };

    Described describe(const SharedWorkspace& workspace, Instant now) const;
    static Described describe(const WorkspaceProject& project, Instant now);
    void rebuild(const std::vector<Described>& shared, const std::vector<Described>& local, bool working);

    ProjectsPaneStores stores_;
    std::vector<SharedWorkspace> shared_;
    std::vector<WorkspaceProject> local_;
    QVBoxLayout* column_;
    QWidget* groups_ = nullptr;
    std::vector<Described> drawnShared_;
    std::vector<Described> drawnLocal_;
    std::vector<Line> lines_;
    QStringList texts_;
    std::vector<QPushButton*> sharedRestores_;
    std::vector<QPushButton*> localRestores_;
};

}  // namespace dovede::app
