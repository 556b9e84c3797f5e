#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/importing/session/ImportMappingState.hpp"
#include "core/models/teams/CreateProjectOwnerOption.hpp"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class GenericColumnMappingCard;
class ImportDestinationCard;

// The mapping screen: the re-analysis row, the column mapping of a generic CSV, one card
// per destination, the issues card, the sentence of a failed resume and the footer. It
// keeps no draft: each edit goes out through `Actions` as a change of the session's draft
// and comes back as a new mapping state.
class ImportMappingView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(std::function<ImportDraft(ImportDraft)>)> editDraft;
        std::function<void(GenericCSVConfiguration)> editConfiguration;
        // Continue: the preview, or the resume of a pending import (its refusal's sentence).
        std::function<void()> showPreview;
        std::function<std::optional<std::string>()> resume;
        std::function<void()> cancel;
    };

    ImportMappingView(Actions actions, Scheduler& scheduler, QWidget* parent = nullptr);

    // Shows the state, touching only what changed: a keystroke in one card leaves the
    // others as they are. Returns whether widgets were added or removed (cards, section
    // rows, issue lines), which is when the layouts need settling at once.
    bool update(const ImportMappingState& mapping, bool canContinue, const std::vector<CreateProjectOwnerOption>& owners);

    QWidget* checkingRow() const { return checking_; }
    GenericColumnMappingCard* genericCard() const { return generic_; }
    ImportDestinationCard* destinationCard(std::size_t index) const;
    std::size_t destinationCardCount() const { return cards_.size(); }
    QWidget* issuesCard() const { return issuesCard_; }
    QLabel* recoveryError() const { return recoveryError_; }
    QLabel* footerHint() const { return hint_; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    Actions actions_;
    bool resumes_ = false;
    QWidget* checking_;
    QWidget* genericHolder_;
    GenericColumnMappingCard* generic_;
    QBoxLayout* cardColumn_;
    std::vector<ImportDestinationCard*> cards_;
    QWidget* issuesCard_;
    QBoxLayout* issues_;
    std::optional<std::vector<ImportProblem>> shownProblems_;
    QLabel* recoveryError_;
    QLabel* hint_;
    QPushButton* cancel_;
    QPushButton* continue_;
};

}  // namespace dovede::app
