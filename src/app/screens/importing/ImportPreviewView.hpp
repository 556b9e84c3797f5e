/*
 * Declares a widget driven by whole snapshots: a caller fills an Input, passes it to update(), and
 * hears back through the callbacks given once to the constructor. Each confirmation callback has a
 * matching flag in Input, so an answer can go out as a bool and come back with a later snapshot.
 * The accessors hand out the inner widgets themselves, not copies.
 */
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/importing/plan/ValidatedImportPlan.hpp"
#include "core/importing/settings/ImportSettingsStateProjection.hpp"
#include "core/stores/importing/WorkspaceImportQuotaPreview.hpp"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovede::app {

namespace ImportPaneParts {
class Checkbox;
}

// The preview before anything is created. It shows the plan the session holds and the
// pane's two confirmations, which alone enable Import; starting hands the plan back
// through `Actions`.
class ImportPreviewView : public QWidget {
    Q_OBJECT

public:
    // A std::function left empty throws std::bad_function_call when it is called, so a caller
    // should fill each one whose control can be used.
    struct Actions {
        std::function<void(bool)> confirmNewProjects;
        std::function<void(bool)> confirmSkippedContent;
        std::function<void()> startOver;
        std::function<void()> import;
    };
    struct Input {
        ValidatedImportPlan plan;
        ImportSettingsStateProjection projection;
        WorkspaceImportQuotaPreview quota;
        bool confirmedNewProjects = false;
        bool confirmedSkippedContent = false;
        // Empty means there is no error to report, which is distinct from an error whose text is
        // empty.
        std::optional<std::string> commitError;
    };

    explicit ImportPreviewView(Actions actions, QWidget* parent = nullptr);

    void update(const Input& input);

    QLabel* quotaLine() const { return quotaText_; }
    ImportPaneParts::Checkbox* newProjectsBox() const { return confirmNew_; }
    ImportPaneParts::Checkbox* skippedContentBox() const { return confirmSkipped_; }
    QWidget* skippedContentPanel() const { return skippedPanel_; }
    QLabel* commitError() const { return error_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* startOverButton() const { return startOver_; }
    QWidget* destinations() const { return destinations_; }
    QWidget* warningsPanel() const { return warningsPanel_; }

private:
    Actions actions_;
    QBoxLayout* chips_;
    QWidget* quota_;
    // Starts as null, so quotaLine() returns null until a label has been assigned here.
    QLabel* quotaText_ = nullptr;
    QLabel* advisory_;
    QLabel* reminder_;
    QWidget* warningsPanel_;
    QBoxLayout* warnings_;
    QWidget* destinations_;
    QBoxLayout* destinationColumn_;
    ImportPaneParts::Checkbox* confirmNew_;
    QLabel* retention_;
    QWidget* skippedPanel_;
    ImportPaneParts::Checkbox* confirmSkipped_;
    QLabel* error_;
    QPushButton* startOver_;
    QPushButton* import_;
    // Empty until a plan is stored. It holds its own ValidatedImportPlan, so it stays valid after
    // the Input passed by reference to update() is gone.
    std::optional<ValidatedImportPlan> shownPlan_;
};

}  // namespace dovede::app
