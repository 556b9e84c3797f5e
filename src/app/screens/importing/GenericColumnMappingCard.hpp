#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/presentation/GenericColumnField.hpp"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace dovede::app {

namespace ImportPaneParts {
class Checkbox;
class MenuField;
}  // namespace ImportPaneParts

// The column mapping of a Jira or other CSV: a menu per task field, the Jira base URL,
// the fixed project name while no project column is chosen, the retain toggle and the
// destination of each source status. It keeps no state: every edit hands the whole edited
// configuration on, and `update` shows the one the session holds.
class GenericColumnMappingCard : public QWidget {
    Q_OBJECT

public:
    using Edit = std::function<void(GenericCSVConfiguration)>;

    explicit GenericColumnMappingCard(Edit edit, QWidget* parent = nullptr);

    void update(const GenericCSVConfiguration& configuration);

    QLabel* title() const { return title_; }
    ImportPaneParts::MenuField* fieldMenu(GenericColumnField field) const;
    QLineEdit* jiraBaseURLField() const { return jiraBaseURL_; }
    QLineEdit* projectNameField() const { return projectName_; }
    ImportPaneParts::Checkbox* retainToggle() const { return retain_; }
    std::vector<ImportPaneParts::MenuField*> statusMenus() const { return statusMenus_; }
    QWidget* statusSection() const { return statuses_; }

private:
    Edit edit_;
    GenericCSVConfiguration configuration_;
    QLabel* title_;
    QLabel* columnCount_;
    QLabel* columnHeading_;
    std::vector<ImportPaneParts::MenuField*> fieldMenus_;
    QWidget* jiraGroup_;
    QLineEdit* jiraBaseURL_;
    QWidget* projectGroup_;
    QLineEdit* projectName_;
    ImportPaneParts::Checkbox* retain_;
    QWidget* statuses_;
    QLabel* statusHeading_;
    QBoxLayout* statusRows_;
    std::vector<ImportPaneParts::MenuField*> statusMenus_;
};

}  // namespace dovede::app
