#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "core/importing/csv/GenericCSVImportPreset.hpp"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovede::app {

namespace ImportPaneParts {
class DetailsGroup;
}

// The first screen of the Import pane: the Todoist card, the CSV card with its preset
// control, the privacy note and the refusal of the last choice of files. It keeps the
// preset it shows; the pane reads it when files are chosen.
class ImportSourceSelectionView : public QWidget {
    Q_OBJECT

public:
    explicit ImportSourceSelectionView(QWidget* parent = nullptr);

    GenericCSVImportPreset preset() const { return preset_; }
    void setPreset(GenericCSVImportPreset preset);
    void setSelectionError(const std::optional<std::string>& error);

    QPushButton* todoistButton() const { return todoist_; }
    QPushButton* genericButton() const { return generic_; }
    QPushButton* presetButton(GenericCSVImportPreset preset) const;
    ImportPaneParts::DetailsGroup* todoistDetails() const { return todoistDetails_; }
    ImportPaneParts::DetailsGroup* genericDetails() const { return genericDetails_; }
    QLabel* selectionError() const { return error_; }

Q_SIGNALS:
    void todoistChosen();
    void genericChosen();
    void helpRequested(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshPreset();

    GenericCSVImportPreset preset_ = GenericCSVImportPreset::jira;
    QPushButton* todoist_;
    QPushButton* generic_;
    QPushButton* jiraPreset_;
    QPushButton* customPreset_;
    ImportPaneParts::DetailsGroup* todoistDetails_;
    ImportPaneParts::DetailsGroup* genericDetails_;
    QBoxLayout* genericNotes_;
    QLabel* error_;
};

}  // namespace dovede::app
