#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/support/time/Instant.hpp"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace dovede {
class ZonedCalendar;
}

namespace dovede::app {

class AgentTaskCardView;

// One lane of the Agents board on the board's lane panel (the soft fill and light border
// every board lane has), 286 points of content when the row has room, narrower with the
// row as the main board's lanes are (`fitWidth`): the title row it is given,
// then its cards (or its empty note) in a vertical scroll area. Cards are built as they
// come into view and kept by task, so an updated board keeps each card and rebuilds only
// the cards whose display changed.
class AgentLaneView : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        AgentCardDisplay card;
        std::optional<AgentEvidenceDisplay> evidence;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // Cards built ahead of the visible ones, and the height kept for each card not built yet.
    static constexpr int buildAhead = 12;
    static constexpr int estimatedCardHeight = 118;
    // 286 points of content and 16 of padding on each side.
    static constexpr int fullWidth = 286 + 32;

    AgentLaneView(QWidget* title, QWidget* parent = nullptr);

    // The lane's cards, or its note when `note` is present.
    void setContent(std::vector<Entry> entries, std::optional<std::string> note, Instant now,
                    const ZonedCalendar* calendar);
    void setSelected(const std::optional<WorkItemID>& selected);
    // The built cards' ages told again for `now`, and when the soonest of them next changes.
    void retell(Instant now);
    std::optional<Instant> nextAgeChange(Instant now) const;
    // Placeholder cards while the board loads.
    void showPlaceholders(int count);

    QWidget* title() const { return title_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QLabel* note() const { return note_; }
    // The cards built so far, in lane order.
    std::vector<AgentTaskCardView*> builtCards() const;
    AgentTaskCardView* card(const WorkItemID& id) const;
    std::size_t entryCount() const { return entries_.size(); }
    int placeholderCount() const;
    // A lane is as tall as the board gives it and scrolls its own cards; with the width
    // the row sets, its wrapped title and note never make its height depend on it. Saying
    // so keeps the row of lanes from sizing itself to the height of every card.
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    void selectRequested(const dovede::WorkItemID& id);
    void expandRequested(const dovede::WorkItemID& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Builds cards until the built ones reach past the visible part, then keeps room for
    // the rest.
    void buildVisible();
    AgentTaskCardView* cardFor(const Entry& entry);
    void clearPlaceholders();

    QWidget* title_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* cards_;
    QWidget* reserve_;
    QLabel* note_;
    std::vector<QWidget*> placeholders_;
    std::vector<Entry> entries_;
    std::unordered_map<WorkItemID, AgentTaskCardView*> built_;
    std::size_t builtCount_ = 0;
    std::optional<WorkItemID> selected_;
    Instant now_;
    const ZonedCalendar* calendar_ = nullptr;
    bool building_ = false;
};

}  // namespace dovede::app
