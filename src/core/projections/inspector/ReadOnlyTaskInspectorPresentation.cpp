#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::ReadOnlyTaskInspectorPresentation {

namespace {
constexpr const char* readOnly = "Read only";
constexpr const char* ownersTask = "'s task · Read only";
}  // namespace

ReadOnlyTaskInspectorContent notYours(const WorkItem& item, const std::optional<std::string>& ownerName,
                                      std::optional<bool> isAvailable, const std::optional<Blocker>& blocker) {
    ReadOnlyTaskInspectorContent content;
    // A task nobody holds on a collective board is nobody's task, whoever recorded it: naming
    // its recorded owner beside "Available · Take task" would say two things at once.
    const bool heldByNobody = isAvailable.value_or(false);
    // The owner's name is theirs and may hold anything: the chip draws it isolated and bounded.
    content.chip =
        ownerName && !ownerName->empty() && !heldByNobody ? IsolatedText::bounded(*ownerName) + ownersTask : readOnly;
    content.title = item.title;
    content.summary = item.summary;
    // An empty reason still says the task is blocked. The reason is shared, never copied.
    if (blocker) content.blockedReason = blocker->reason;
    content.note = isAvailable.value_or(false)
                       ? "Only this task's owner can change it. Take the task to make it yours."
                       : "Only this task's owner can change it.";
    return content;
}

std::string blockedLine(std::string_view reason) { return "Blocked: " + ShownText::elided(reason); }

ReadOnlyTaskInspectorContent contextOnly(const WorkItem& item, const std::optional<std::string>& ownerName) {
    ReadOnlyTaskInspectorContent content;
    content.chip = (ownerName ? IsolatedText::bounded(*ownerName) : std::string("Teammate")) + ownersTask;
    content.title = item.title;
    content.summary = item.summary;
    content.note = "This card follows progress on your board. Only the task's owner can edit or move it.";
    content.isContextOnly = true;
    return content;
}

}  // namespace dovede::ReadOnlyTaskInspectorPresentation
