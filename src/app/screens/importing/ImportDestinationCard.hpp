#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "core/importing/plan/ImportDraft.hpp"
#include "core/models/teams/CreateProjectOwnerOption.hpp"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace dovede::app {

namespace ImportPaneParts {
class MenuField;
}

// One destination of the mapping screen: its name, owner, task setup and (for Todoist)
// its sections. Kept by index while the draft changes, so the name field keeps its focus
// and caret through each re-analysis. Every edit hands the whole edited draft on.
class ImportDestinationCard : public QWidget {
    Q_OBJECT

public:
    using Edit = std::function<void(ImportDraft)>;

    ImportDestinationCard(std::size_t index, Edit edit, QWidget* parent = nullptr);

    void update(const ImportDraft& draft, const std::vector<CreateProjectOwnerOption>& owners);

    QLabel* heading() const { return heading_; }
    QLineEdit* nameField() const { return name_; }
    ImportPaneParts::MenuField* ownerField() const { return owner_; }
    ImportPaneParts::MenuField* taskSetupField() const { return taskSetup_; }
    QLabel* taskSetupHelp() const { return help_; }
    QLabel* countLine() const { return count_; }
    // The section rows' menus, in row order.
    std::vector<ImportPaneParts::MenuField*> sectionMenus() const { return sectionMenus_; }

private:
    std::size_t index_;
    Edit edit_;
    ImportDraft draft_;
    QLabel* heading_;
    QLineEdit* name_;
    ImportPaneParts::MenuField* owner_;
    ImportPaneParts::MenuField* taskSetup_;
    QLabel* help_;
    QWidget* sections_;
    QBoxLayout* sectionRows_;
    std::vector<ImportPaneParts::MenuField*> sectionMenus_;
    QLabel* count_;
};

}  // namespace dovede::app
