#pragma once

#include <QWidget>

#include <vector>

#include "app/screens/vizaduze/MeetingsStores.hpp"
#include "core/models/blockers/MeetingFactualRow.hpp"

class QScrollArea;

namespace dovede::app {

class StoreBridge;
class WholeTextReveal;

// One meeting: the calendar tile, its title, when it starts, how long it runs, how much
// linked work the viewer sees, and the visible linked tasks.
class MeetingFactualCard final : public QWidget {
    Q_OBJECT

public:
    MeetingFactualCard(const MeetingFactualRow& meeting, const QString& startLabel, QWidget* parent);
    const MeetingFactualRow& meeting() const { return meeting_; }
    QWidget* linkedPanel() const { return linked_; }
    // The whole title, once asked for; none before.
    QWidget* wholeTitle() const;

private:
    MeetingFactualRow meeting_;
    QWidget* linked_ = nullptr;
    WholeTextReveal* wholeTitle_ = nullptr;
};

// The Meetings section: every meeting of the open project, earliest first, read-only; or,
// when the governed momentum projection keeps the section closed, a card saying so.
class MeetingsView final : public QWidget {
    Q_OBJECT

public:
    explicit MeetingsView(const MeetingsStores& stores, QWidget* parent = nullptr);
    ~MeetingsView() override;

    std::vector<MeetingFactualCard*> cards() const { return cards_; }
    QWidget* emptyState() const { return empty_; }
    // The card shown instead of the list while the governed projection keeps it closed.
    QWidget* closedCard() const { return closedCard_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    void render();

    MeetingsStores stores_;
    StoreBridge* bridge_;
    QScrollArea* scroll_ = nullptr;
    std::vector<MeetingFactualCard*> cards_;
    QWidget* empty_ = nullptr;
    QWidget* closedCard_ = nullptr;
    bool closed_ = false;
    QWidget* page_;
    QWidget* body_ = nullptr;
    std::vector<MeetingFactualRow> shown_;
};

}  // namespace dovede::app
