#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What the task inspector reads of the board and its people, and when to read it again.
// Main thread only.
class TaskInspectorBoardStoring {
public:
    virtual ~TaskInspectorBoardStoring() = default;

    // `changed` runs after every change of the store the inspector shows; the controller
    // re-reads what it needs. Setting a new callback replaces the previous one.
    virtual void setChangeHandler(std::function<void()> changed) = 0;

    virtual bool isContextOnlyWorkItem(const WorkItemID& itemID) const = 0;
    virtual bool mayEditWorkItem(const WorkItemID& itemID) const = 0;
    // Whether any lane of the board holds a card.
    virtual bool hasBoardTasks() const = 0;
    virtual std::optional<Blocker> blocker(const WorkItemID& itemID) const = 0;
    virtual bool isActiveProjectShared() const = 0;
    // The first task of the viewer's ordered tasks; none when there is none.
    virtual std::optional<WorkItemID> firstPersonalWorkItemID() const = 0;
    virtual std::optional<std::string> lastError() const = 0;

    // The person of the active shared workspace's one member whom `name` names: her name
    // offered with her address, else her display name as the same name (`SameName`, never
    // a look-alike); none for a blank name, any other name, a name several members have,
    // or a local project.
    virtual std::optional<PersonID> memberPersonID(const std::string& name) const = 0;
    // Whether several members of the active shared workspace have `name`: it picks none of
    // them, and no person is made or found under it until one is chosen.
    virtual bool namesSeveralMembers(const std::string& name) const = 0;
    // The shown name of the first member of the active shared workspace whose name `name`
    // draws as without being it (`ShownName::looksAlike`: a Cyrillic letter for a Latin
    // one, a full stop after it); none when it draws as no member's, or in a local project.
    virtual std::optional<std::string> memberLookingLike(const std::string& name) const = 0;
    // The name to show for a blocker's owner: the member's display name, else the
    // project's person's name (with "not a member" beside it where a member's name is
    // hers too: `PersonNamePresentation`), else empty.
    virtual std::string ownerDisplayName(const PersonID& personID) const = 0;
    // The person a typed name stands for: the member it names, else a local person with
    // that name and the role "Teammate" (created or updated); none for a blank name.
    virtual std::optional<PersonID> resolveAssignedPersonID(const std::string& name) = 0;
    // Whether the typed name needs a new person on the server: a shared project, a name
    // that is not blank, no member's and no person's of the project.
    virtual bool needsSharedPerson(const std::string& name) const = 0;
};

}  // namespace dovede
