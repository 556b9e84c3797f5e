#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/timeaway/AwayTabStores.hpp"
#include "core/projections/timeaway/AvailabilityDraft.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class AwayDeclarationCard;
class AwayDeclarationForm;
class AwayStatusStrip;

// The Away tab: the signed-in user's planned time away, listed soonest first, with an
// inline form to add one or edit one, and Remove after a confirmation. It keeps only its
// editing state; the declarations, their load state and every server call are the store's.
// It starts no load of its own beyond its Refresh button.
class AwayTab : public QWidget {
    Q_OBJECT

public:
    explicit AwayTab(const AwayTabStores& stores, QWidget* parent = nullptr);
    ~AwayTab() override;

    // Re-reads the store and redraws.
    void refresh();

    QPushButton* refreshButton() const { return refreshButton_; }
    QWidget* signedOutPanel() const { return signedOut_; }
    AwayStatusStrip* statusStrip() const { return strip_; }
    QWidget* plannedSection() const { return planned_; }
    QLabel* emptyLine() const { return empty_; }
    std::vector<AwayDeclarationCard*> cards() const { return cards_; }
    AwayDeclarationForm* form() const { return form_; }
    // The removal confirmation open over the tab; none while none is.
    QDialog* removalQuestion() const { return question_; }

    const std::optional<AvailabilityDraft>& draft() const { return draft_; }
    bool isSaving() const { return isSaving_; }

private:
    AvailabilityDraft effectiveDraft() const;
    void save();
    void edit(const PersonAvailabilityDeclaration& declaration);
    void askToRemove(const PersonAvailabilityDeclaration& declaration);
    void remove(UUID id);
    void followStore();
    void rebuildCards();

    AwayTabStores stores_;
    WorkspaceStoreSubscription subscription_;
    std::optional<AvailabilityDraft> draft_;
    std::optional<std::string> problem_;
    bool isSaving_ = false;
    bool hasEverLoaded_ = false;
    // The declaration whose removal waits for the server: its card stays, faded.
    std::optional<UUID> removingID_;
    std::optional<UUID> seenUser_;
    std::vector<UUID> seenIDs_;

    QPushButton* refreshButton_;
    QWidget* signedOut_;
    QWidget* signedIn_;
    AwayStatusStrip* strip_;
    QWidget* planned_;
    QVBoxLayout* cardsLayout_;
    QLabel* empty_;
    std::vector<AwayDeclarationCard*> cards_;
    AwayDeclarationForm* form_;
    QDialog* question_ = nullptr;
};

}  // namespace dovede::app
