#pragma once

#include "app/screens/headsup/HeadsUpInspectorPane.hpp"
#include "app/screens/headsup/HeadsUpStores.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede::app {

class HeadsUpActionButton;

// A blocker that waits on the viewer: what it is and who asked, the task made to unblock
// it, the decisions (clear it and resume the task, create a task that unblocks it, go to
// Meetings for a meeting), and the blocked task's card, which a teammate's task can keep
// on the viewer's board as a read-only reminder.
class HeadsUpBlockerInspector : public HeadsUpInspectorPane {
    Q_OBJECT

public:
    HeadsUpBlockerInspector(const HeadsUpStores& stores, WorkItemID itemID, Blocker blocker, QWidget* parent = nullptr);

    // Rebuilt from the store: the unblocking task and the reminder change without the
    // blocker changing.
    void refresh() override;

    HeadsUpActionButton* clearButton() const { return clear_; }
    HeadsUpActionButton* reminderButton() const { return reminder_; }

private:
    void build();

    HeadsUpStores stores_;
    WorkItemID itemID_;
    Blocker blocker_;
    QWidget* content_ = nullptr;
    HeadsUpActionButton* clear_ = nullptr;
    HeadsUpActionButton* reminder_ = nullptr;
};

}  // namespace dovede::app
