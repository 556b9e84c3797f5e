#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include <functional>
#include <optional>
#include <string>

#include "core/models/introduction/ProjectSheetIntent.hpp"
#include "core/support/identity/ProjectID.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovede::app {

// Names the user's first real project and leaves the "Start Here" demo for it. The name
// goes to `graduate` exactly as typed (the store trims and refuses); the sheet closes
// once a project came back and stays open with the name otherwise, showing the store's
// sentence. "Import a project instead" appears only with an import road to take.
class IntroductionProjectNameSheet : public KitSheet {
    Q_OBJECT

public:
    struct Actions {
        // Graduates the demo into a project of the name; none, with `lastError` set, when refused.
        std::function<std::optional<ProjectID>(const std::string& name)> graduate;
        // The store's last refusal sentence.
        std::function<std::optional<std::string>()> lastError;
        // Opens the import screens instead; empty: the import block is hidden.
        std::function<void()> importProject;
    };

    IntroductionProjectNameSheet(ProjectSheetIntent intent, Actions actions, QWidget* parent = nullptr);

    // "Create project" and Return in the field.
    void submit();

    ProjectSheetIntent intent() const { return intent_; }
    QLabel* title() const { return title_; }
    // None for the `skip` wording.
    QLabel* detail() const { return detail_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* cancelButton() const { return cancel_; }
    // None without an import road.
    QPushButton* importButton() const { return import_; }
    QLabel* errorLine() const { return error_; }

private:
    void refresh();

    ProjectSheetIntent intent_;
    Actions actions_;
    QLabel* title_;
    QLabel* detail_ = nullptr;
    QLineEdit* name_;
    QPushButton* import_ = nullptr;
    QPushButton* cancel_;
    QPushButton* create_;
    QLabel* error_;
};

}  // namespace dovede::app
