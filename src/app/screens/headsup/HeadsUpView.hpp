#pragma once

#include <QWidget>

#include "app/screens/headsup/HeadsUpStores.hpp"

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/projections/headsup/HeadsUpScreenAction.hpp"
#include "core/projections/headsup/HeadsUpScreenEffect.hpp"
#include "core/projections/headsup/HeadsUpScreenInputs.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/projections/headsup/HeadsUpScreenState.hpp"
#include "core/support/time/Instant.hpp"

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace dovede::app {

class HeadsUpCard;
class HeadsUpInspector;
class HeadsUpPillButton;
class SharedEditHandBackBanner;
class StoreBridge;

// The heads-up section: "Needs you" (the inbox as cards, filtered by kind, with the
// inspector of the selected item beside them) and "Recently decided". It owns only view
// state, kept by the screen model; the store's notifications and the person's input go
// through that model, and its effects are the screen's only writes to the store.
class HeadsUpView : public QWidget {
    Q_OBJECT

public:
    explicit HeadsUpView(const HeadsUpStores& stores, QWidget* parent = nullptr);
    ~HeadsUpView() override;

    const HeadsUpScreenState& state() const { return state_; }
    void dispatch(HeadsUpScreenAction action);

    HeadsUpPillButton* tabButton(int index) const { return tabs_.at(index); }
    HeadsUpPillButton* chip(int index) const { return chips_.at(index); }
    QWidget* chipRow() const { return chipRow_; }
    HeadsUpInspector* inspector() const { return inspector_; }
    SharedEditHandBackBanner* handBackBanner() const { return handBacks_; }
    // The cards in list order.
    std::vector<HeadsUpCard*> cards() const;
    HeadsUpCard* card(const std::string& rowID) const;
    // The block in place of an empty list, or none.
    QWidget* emptyState() const { return emptyState_; }
    QWidget* decidedList() const { return decidedList_; }

private:
    HeadsUpScreenInputs readInputs() const;
    void run(const HeadsUpScreenEffect& effect);
    // Puts a reason the server handed back into the editor of the assumption it was for, and
    // shows those whose assumption is not selected.
    void takeReturnedReason();
    void takeReturnedReasonIntoEditor();
    // The assumption of the row the inspector shows, if it shows one.
    std::optional<AssumptionID> shownAssumptionID() const;
    void render();
    void renderCards(const std::vector<HeadsUpItem>& items, const std::optional<HeadsUpItem>& selected);
    void renderDecided();
    void showEmptyState(QVBoxLayout* layout, QWidget*& slot, const std::string& title, const std::string& detail,
                        const std::string& symbol);

    HeadsUpStores stores_;
    StoreBridge* bridge_;
    HeadsUpScreenState state_;
    HeadsUpScreenInputs inputs_;
    std::deque<HeadsUpScreenAction> pending_;
    bool dispatching_ = false;

    std::vector<HeadsUpPillButton*> tabs_;
    QWidget* chipRow_;
    std::vector<HeadsUpPillButton*> chips_;
    QStackedWidget* pages_;
    QWidget* cardList_;
    QScrollArea* cardScroll_ = nullptr;
    QScrollArea* decidedScroll_ = nullptr;
    QVBoxLayout* cardLayout_;
    std::unordered_map<std::string, HeadsUpCard*> cards_;
    std::vector<std::string> cardOrder_;
    QWidget* emptyState_ = nullptr;
    std::string emptyTitle_;
    HeadsUpInspector* inspector_;
    SharedEditHandBackBanner* handBacks_ = nullptr;
    QWidget* decidedList_;
    QVBoxLayout* decidedLayout_;
    QWidget* decidedEmpty_ = nullptr;
    std::vector<QWidget*> decidedRows_;
    std::optional<std::pair<std::vector<RecentlyDecidedItem>, Instant>> shownDecided_;
    // The project the reason was typed in: the list may have left it by the time it is
    // handed back.
    ProjectID reasonProjectID_;
};

}  // namespace dovede::app
