#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/people/PersonID.hpp"

namespace dovede {

// What a task's relationships panel shows: the people linked to the task and its open
// assumptions, with the sentences shown in place of an empty list.
struct TaskRelationshipsPresentation {
    struct PersonPill {
        PersonID id;
        // "<name> · <role>"; the dot stays even when the role is empty.
        std::string text;
        friend bool operator==(const PersonPill&, const PersonPill&) = default;
    };
    struct AssumptionRow {
        AssumptionID id;
        std::string title;
        std::string stateTitle;
        friend bool operator==(const AssumptionRow&, const AssumptionRow&) = default;
    };

    static constexpr std::string_view peopleLabel = "Linked people";
    static constexpr std::string_view assumptionsLabel = "Assumptions";
    static constexpr std::string_view noPeopleText = "No one linked yet";
    static constexpr std::string_view noAssumptionsText = "No assumptions linked to this task";
    // The create-task form's sentences: nothing can be linked before the task exists.
    static constexpr std::string_view previewPeopleText = "Link people after the task is created";
    static constexpr std::string_view previewAssumptionsText = "Create assumptions after this task exists";
    static constexpr std::string_view personSymbol = "person";
    static constexpr std::string_view assumptionSymbol = "arrow.forward.circle";

    std::vector<PersonPill> people;
    std::vector<AssumptionRow> assumptions;

    friend bool operator==(const TaskRelationshipsPresentation&, const TaskRelationshipsPresentation&) = default;
};

}  // namespace dovede
