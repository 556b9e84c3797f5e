#pragma once

#include <QAbstractButton>

#include <optional>

#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/support/time/Instant.hpp"

class QBoxLayout;

namespace dovede {
class ZonedCalendar;
}

class QLabel;
class QMenu;

namespace dovede::app {

// One task on the Agents board: its title, how long ago an agent last reported, the
// chat line, the owner state, a done task's outputs, the tag, the tasks it comes after and
// the plan's phase count. The whole card is one button that asks to select its task; its
// context menu asks to expand it. It keeps nothing but what it was last given.
class AgentTaskCardView : public QAbstractButton {
    Q_OBJECT

public:
    AgentTaskCardView(QWidget* parent = nullptr);

    // Builds the card's lines again only when something it shows changed.
    void setDisplay(const AgentCardDisplay& card, const std::optional<AgentEvidenceDisplay>& evidence, Instant now,
              const ZonedCalendar& calendar);
    void setSelectedCard(bool selected);
    bool isSelectedCard() const { return selected_; }
    const AgentCardDisplay& card() const { return card_; }
    // The relative time shown in the header row, told again for `now` alone.
    QString relativeTime() const;
    void retell(Instant now, const ZonedCalendar& calendar);
    // When the shown relative time next reads otherwise.
    Instant nextAgeChange(Instant now, const ZonedCalendar& calendar) const;
    // The card's context menu: "Expand details".
    QMenu* makeContextMenu(QWidget* parent);

Q_SIGNALS:
    void selectRequested(const dovede::WorkItemID& id);
    void expandRequested(const dovede::WorkItemID& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void rebuild(Instant now, const ZonedCalendar& calendar);

    AgentCardDisplay card_;
    std::optional<AgentEvidenceDisplay> evidence_;
    std::optional<Instant> shownAt_;
    QLabel* age_ = nullptr;
    // The title and the age: side by side, or the age under the title on a narrowed card.
    QBoxLayout* header_ = nullptr;
    bool built_ = false;
    bool selected_ = false;
};

}  // namespace dovede::app
