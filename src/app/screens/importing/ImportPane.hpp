#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/importing/ImportPaneStores.hpp"
#include "core/importing/presentation/ImportSourceChoice.hpp"
#include "core/importing/settings/ImportSettingsStage.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede {
class ImportFileReader;
}

namespace dovede::app {

class KitAlert;

class ImportFileReaderAdapter;
class ImportMappingView;
class ImportPreviewView;
class ImportProgressView;
class ImportRecoveryView;
class ImportResultView;
class ImportSourceSelectionView;

// The Import tab: a header over the screen of the session's stage. It owns the file reader
// it installs in the session each time it is shown, turns each choice of files into a
// selection, and keeps only view state of its own (the source the next files are for, the
// preset, the preview's confirmations, the last refusals); the session holds the rest, so
// the pane comes back on the same screen after leaving the tab.
class ImportPane : public QWidget {
    Q_OBJECT

public:
    explicit ImportPane(const ImportPaneStores& stores, QWidget* parent = nullptr);
    ~ImportPane() override;

    // Re-reads the session: the header and the stage's screen.
    void refresh();
    // The chooser for the next files, as the cards and the recovery screen open it.
    void chooseFiles(ImportSourceChoice source);
    // The paths the chooser returned, in its order, for the source last asked for.
    void select(const QStringList& paths);
    void setPendingSource(ImportSourceChoice source) { pendingSource_ = source; }

    ImportSettingsStage stage() const { return stage_; }
    ImportSourceChoice pendingSource() const { return pendingSource_; }
    bool confirmedNewProjects() const { return confirmedNewProjects_; }
    bool confirmedSkippedContent() const { return confirmedSkippedContent_; }
    ImportFileReader& fileReader() const;

    QLabel* title() const { return title_; }
    QLabel* detail() const { return detail_; }
    ImportSourceSelectionView* sourceSelection() const { return sourceSelection_; }
    QWidget* readingCard() const { return reading_; }
    QPushButton* readingCancel() const { return readingCancel_; }
    QWidget* failureCard() const { return failure_; }
    QLabel* failureMessage() const { return failureMessage_; }
    QPushButton* chooseAnotherFile() const { return chooseAnother_; }
    ImportMappingView* mapping() const { return mapping_; }
    ImportPreviewView* preview() const { return preview_; }
    ImportProgressView* progress() const { return progress_; }
    ImportRecoveryView* recovery() const { return recovery_; }
    ImportResultView* result() const { return result_; }
    // The question before unreadable recovery data is discarded; none while none is open.
    KitAlert* discardQuestion() const { return discardQuestion_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pane's parts, top to bottom, each added to the column; one of them shows at a time.
    void addHeader(QVBoxLayout* column);
    void addSourceSelection(QVBoxLayout* column);
    void addReadingCard(QVBoxLayout* column);
    void addFailureCard(QVBoxLayout* column);
    void addMapping(QVBoxLayout* column);
    void addPreviewAndProgress(QVBoxLayout* column);
    void addRecovery(QVBoxLayout* column);
    void addResult(QVBoxLayout* column);
    bool reselectingPendingSource() const;
    void importPlan();
    void askToDiscard();
    QWidget* stageWidget(ImportSettingsStage stage) const;

    ImportPaneStores stores_;
    std::shared_ptr<ImportFileReaderAdapter> reader_;
    WorkspaceStoreSubscription subscription_;
    ImportSettingsStage stage_ = ImportSettingsStage::sourceSelection;
    ImportSourceChoice pendingSource_ = ImportSourceChoice::todoist;
    bool confirmedNewProjects_ = false;
    bool confirmedSkippedContent_ = false;
    std::optional<std::string> commitError_;
    std::optional<std::string> fileSelectionError_;

    QLabel* title_;
    QLabel* detail_;
    ImportSourceSelectionView* sourceSelection_;
    QWidget* reading_;
    QPushButton* readingCancel_;
    QWidget* failure_;
    QLabel* failureMessage_;
    QPushButton* chooseAnother_;
    ImportMappingView* mapping_;
    QWidget* previewCard_;
    ImportPreviewView* preview_;
    QWidget* progressCard_;
    ImportProgressView* progress_;
    QWidget* recoveryCard_;
    ImportRecoveryView* recovery_;
    QWidget* resultCard_;
    ImportResultView* result_;
    KitAlert* discardQuestion_ = nullptr;
};

}  // namespace dovede::app
