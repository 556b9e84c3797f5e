#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/stores/inspector/TaskInspectorBoardStoring.hpp"

namespace dovede::app {

// A board port answered by another, but for the change handler: the controller's handler is
// kept here instead of in the port that answers, so that whoever holds the relay tells the
// controller of a store change at a turn of its own choosing (the inspector's binding, in its
// one subscription), and the answering adapter's own subscription tells nobody.
class RelayedBoardStoring final : public TaskInspectorBoardStoring {
public:
    explicit RelayedBoardStoring(TaskInspectorBoardStoring& board) : board_(board) {}

    // Tells the controller that the store changed.
    void storeChanged() const {
        if (changed_) changed_();
    }

    void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
    bool isContextOnlyWorkItem(const WorkItemID& itemID) const override { return board_.isContextOnlyWorkItem(itemID); }
    bool mayEditWorkItem(const WorkItemID& itemID) const override { return board_.mayEditWorkItem(itemID); }
    bool hasBoardTasks() const override { return board_.hasBoardTasks(); }
    std::optional<Blocker> blocker(const WorkItemID& itemID) const override { return board_.blocker(itemID); }
    bool isActiveProjectShared() const override { return board_.isActiveProjectShared(); }
    std::optional<WorkItemID> firstPersonalWorkItemID() const override { return board_.firstPersonalWorkItemID(); }
    std::optional<std::string> lastError() const override { return board_.lastError(); }
    std::optional<PersonID> memberPersonID(const std::string& name) const override { return board_.memberPersonID(name); }
    bool namesSeveralMembers(const std::string& name) const override { return board_.namesSeveralMembers(name); }
    std::optional<std::string> memberLookingLike(const std::string& name) const override {
        return board_.memberLookingLike(name);
    }
    std::string ownerDisplayName(const PersonID& personID) const override { return board_.ownerDisplayName(personID); }
    std::optional<PersonID> resolveAssignedPersonID(const std::string& name) override {
        return board_.resolveAssignedPersonID(name);
    }
    bool needsSharedPerson(const std::string& name) const override { return board_.needsSharedPerson(name); }

private:
    TaskInspectorBoardStoring& board_;
    std::function<void()> changed_;
};

}  // namespace dovede::app
