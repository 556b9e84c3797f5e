/*
 * Holds the ready-made contents of one screen as plain values: small row structs go into sections,
 * and the sections into one top-level struct. Where a part can take several forms it is a
 * std::variant of nested structs, so a reader must pick the alternative first and cannot ask a
 * hidden link for an id or an unavailable output for an address. Nothing here computes or checks a
 * value, so the code that fills the structs has to keep the rules noted on the fields. Equality is
 * defaulted at each level, which lets one == compare two whole details down to their rows.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/models/agents/reports/AgentCheckpointStatus.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentAttentionAction.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

// The detail of one agent task, top to bottom, with the rows of its sections. Besides
// ready texts it carries what the screen acts on: task ids to open, the attempt to
// stop, the completion a reopen belongs to, the heads-up row a request opens, and an
// output's checked web address.
namespace dovede {

// A link to another task: one the viewer can open, or the text shown in its place.
struct AgentTaskLinkDisplay {
    struct Visible {
        WorkItemID id;
        std::string title;
        TaskSurfaceKind board = TaskSurfaceKind::tasks;
        std::string status;
        bool isDone = false;
        // Stored beside title and status, not built from them: nothing here refreshes it when they
        // change.
        std::string spoken;
        friend bool operator==(const Visible&, const Visible&) = default;
    };
    // Has no id, board or status, so code that lands on this alternative has nothing to open and
    // only a text to draw.
    struct Hidden {
        std::string displayTitle;
        friend bool operator==(const Hidden&, const Hidden&) = default;
    };
    // Starts as Visible, the first alternative, when nothing is assigned; a hidden task must be
    // stored as Hidden explicitly.
    std::variant<Visible, Hidden> value;
    friend bool operator==(const AgentTaskLinkDisplay&, const AgentTaskLinkDisplay&) = default;
};

struct AgentTagRowDisplay {
    std::string id;
    // The title alone could not tell two tasks with the same title apart, so the id travels with
    // it.
    WorkItemID sourceTaskID;
    std::string sourceTitle;
    std::string sentence;
    std::string spoken;
    friend bool operator==(const AgentTagRowDisplay&, const AgentTagRowDisplay&) = default;
};

struct AgentRequestDisplay {
    // The same two answers as the attention entry it shows: open a heads-up row, or none.
    using HeadsUp = AgentAttentionAction::HeadsUp;
    using Unavailable = AgentAttentionAction::Unavailable;
    using Action = decltype(AgentAttentionAction::value);

    std::string id;
    std::string prompt;
    // The type follows AgentAttentionAction::value through decltype: an alternative added there
    // appears here without an edit, and a std::visit with no catch-all stops compiling until it
    // handles it.
    Action action;
    friend bool operator==(const AgentRequestDisplay&, const AgentRequestDisplay&) = default;
};

// One task or agent a blocker mentions: a task the viewer can open, or text only.
struct AgentMentionDisplay {
    struct Task {
        // Absent means no caption at all, which is a different value from an empty string and
        // compares unequal to it.
        std::optional<std::string> caption;
        WorkItemID id;
        std::string title;
        std::string spoken;
        friend bool operator==(const Task&, const Task&) = default;
    };
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    std::variant<Task, Text> value;
    friend bool operator==(const AgentMentionDisplay&, const AgentMentionDisplay&) = default;
};

struct AgentBlockedSectionDisplay {
    std::string caption;
    // A point in time and not a text, so a display can work out the time elapsed as the clock
    // moves while this value stays equal to itself.
    std::optional<Instant> sinceAt;
    std::optional<std::string> waitingOnPerson;
    // Shared with the blocker: the detail shows its start, and the whole when asked.
    std::optional<SharedText> reason;
    // Tasks and plain texts share one list, which keeps their order relative to each other.
    std::vector<AgentMentionDisplay> mentions;
    friend bool operator==(const AgentBlockedSectionDisplay&, const AgentBlockedSectionDisplay&) = default;
};

// The single phase that goes with the latest progress text. It is not a list row, so unlike
// AgentPhaseRowDisplay it has no id.
struct AgentProgressPhaseDisplay {
    std::string title;
    std::string caption;
    AgentCheckpointStatus status = AgentCheckpointStatus::pending;
    friend bool operator==(const AgentProgressPhaseDisplay&, const AgentProgressPhaseDisplay&) = default;
};

struct AgentPhaseRowDisplay {
    std::string id;
    std::string title;
    // Set even when visibleStatusTitle is absent, so a symbol has to be chosen from this field and
    // not from the title.
    AgentCheckpointStatus status = AgentCheckpointStatus::pending;
    // Absent for a completed checkpoint, whose symbol says it.
    std::optional<std::string> visibleStatusTitle;
    std::string spoken;
    friend bool operator==(const AgentPhaseRowDisplay&, const AgentPhaseRowDisplay&) = default;
};

struct AgentOutputDisplay {
    struct Web {
        // Only an "https" address with a host and no user or password.
        std::string url;
        friend bool operator==(const Web&, const Web&) = default;
    };
    struct Unavailable {
        std::string note;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Target = std::variant<Web, Unavailable>;

    std::string title;
    std::string kindTitle;
    // Starts as Web with an empty url when nothing is assigned, so an output without a checked
    // address must be given Unavailable explicitly.
    Target target;
    // The output the row stands for. As it takes part in ==, two rows with the same title, kind
    // and target still differ when their outputs do.
    AgentOutput source;
    friend bool operator==(const AgentOutputDisplay&, const AgentOutputDisplay&) = default;
};

struct AgentAssumptionRowDisplay {
    std::string id;
    std::string title;
    std::string line;
    friend bool operator==(const AgentAssumptionRowDisplay&, const AgentAssumptionRowDisplay&) = default;
};

struct AgentMessageRowDisplay {
    std::string id;
    std::string heading;
    std::string prompt;
    // Absent while there is no answer; an empty string would count as an answer that is present.
    std::optional<std::string> answer;
    WorkItemID openTaskID;
    friend bool operator==(const AgentMessageRowDisplay&, const AgentMessageRowDisplay&) = default;
};

// One section of the detail; the cases are in the order the sections appear.
struct AgentDetailSection {
    struct Tagged {
        std::vector<AgentTagRowDisplay> rows;
        friend bool operator==(const Tagged&, const Tagged&) = default;
    };
    struct Requests {
        std::vector<AgentRequestDisplay> rows;
        friend bool operator==(const Requests&, const Requests&) = default;
    };
    struct Blocked {
        AgentBlockedSectionDisplay blocked;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    struct Result {
        std::string text;
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct LatestProgress {
        std::string text;
        // Optional on its own: progress text can be shown without a phase beside it.
        std::optional<AgentProgressPhaseDisplay> phase;
        friend bool operator==(const LatestProgress&, const LatestProgress&) = default;
    };
    struct Phases {
        std::vector<AgentPhaseRowDisplay> rows;
        friend bool operator==(const Phases&, const Phases&) = default;
    };
    struct After {
        std::vector<AgentTaskLinkDisplay> links;
        friend bool operator==(const After&, const After&) = default;
    };
    // Has the same contents as After but is its own type, because the type is what tells the two
    // directions apart: After links to tasks that come before this one, NeededBy to tasks that
    // depend on it.
    struct NeededBy {
        std::vector<AgentTaskLinkDisplay> links;
        friend bool operator==(const NeededBy&, const NeededBy&) = default;
    };
    struct Outputs {
        std::vector<AgentOutputDisplay> rows;
        friend bool operator==(const Outputs&, const Outputs&) = default;
    };
    // A case of its own and not an Outputs with zero rows, so the section has a sentence to show
    // where the rows would be.
    struct NoOutputs {
        std::string text;
        friend bool operator==(const NoOutputs&, const NoOutputs&) = default;
    };
    struct Assumptions {
        std::vector<AgentAssumptionRowDisplay> rows;
        friend bool operator==(const Assumptions&, const Assumptions&) = default;
    };
    struct AgentMessages {
        std::vector<AgentMessageRowDisplay> rows;
        friend bool operator==(const AgentMessages&, const AgentMessages&) = default;
    };

    // Views a string literal, so it stays valid for the whole run. Initialising a std::string such
    // as Unavailable::note from it takes an explicit conversion.
    static constexpr std::string_view unavailableOutputNote = "This attachment is not available to open here.";

    std::variant<Tagged, Requests, Blocked, Result, LatestProgress, Phases, After, NeededBy, Outputs, NoOutputs,
                 Assumptions, AgentMessages>
        value;
    friend bool operator==(const AgentDetailSection&, const AgentDetailSection&) = default;
};

struct AgentReopenLineDisplay {
    std::string text;
    std::optional<std::string> note;
    friend bool operator==(const AgentReopenLineDisplay&, const AgentReopenLineDisplay&) = default;
};

struct AgentReopenDisplay {
    std::string button;
    std::string confirmTitle;
    std::string confirmBody;
    std::string notePlaceholder;
    std::string confirmButton;
    // Nothing here shortens a note to this limit; the code that takes the note has to apply it. It
    // is signed, so cast before comparing it with a size().
    std::int64_t noteLimit = 0;
    // The completion this control belongs to; a new completion gets a new control.
    Instant completedAt;
    friend bool operator==(const AgentReopenDisplay&, const AgentReopenDisplay&) = default;
};

struct AgentStateSlotDisplay {
    struct Reopen {
        std::string note;
        AgentReopenDisplay reopen;
        friend bool operator==(const Reopen&, const Reopen&) = default;
    };
    struct Note {
        std::string text;
        friend bool operator==(const Note&, const Note&) = default;
    };
    // Needed because a slot left unassigned holds Reopen, the first alternative, and not nothing:
    // a task with neither a control nor a note must be given Empty.
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    std::variant<Reopen, Note, Empty> value;
    friend bool operator==(const AgentStateSlotDisplay&, const AgentStateSlotDisplay&) = default;
};

struct AgentStopDisplay {
    // Ties the control to one attempt: two displays with identical texts but different attempts
    // compare unequal, so a change of attempt shows up in ==.
    std::string attemptID;
    std::string row;
    std::string button;
    std::string confirmTitle;
    std::string confirmBody;
    std::string confirmButton;
    friend bool operator==(const AgentStopDisplay&, const AgentStopDisplay&) = default;
};

struct AgentFooterDisplay {
    std::string text;
    std::string tooltip;
    friend bool operator==(const AgentFooterDisplay&, const AgentFooterDisplay&) = default;
};

// The optional parts may be missing altogether, while the state slot and the footer are always
// there; the slot expresses "nothing" through its own Empty case.
struct AgentTaskDetailDisplay {
    static constexpr std::string_view noOutputsText = "No outputs reported";

    std::optional<std::string> summary;
    std::optional<AgentReopenLineDisplay> reopenLine;
    AgentStateSlotDisplay stateSlot;
    std::optional<AgentStopDisplay> stop;
    // Being present does not mean it can be opened, since the link may itself be Hidden.
    std::optional<AgentTaskLinkDisplay> waitingOn;
    // The vector does not enforce an order, so whoever fills it must append the sections in the
    // order of the variant's cases.
    std::vector<AgentDetailSection> sections;
    AgentFooterDisplay footer;
    friend bool operator==(const AgentTaskDetailDisplay&, const AgentTaskDetailDisplay&) = default;
};

}  // namespace dovede
