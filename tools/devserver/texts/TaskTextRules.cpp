/*
 * Checks task titles and summaries against `WorkItemTextLimits` and words the refusal. `fault`
 * decides on one pair of texts. `refusal` brings it a command's texts, trimmed, and wraps the
 * sentence as a 422, while `uploadedFault` brings it an event's texts just as they stand and
 * returns the bare sentence. An empty result means there is nothing to refuse, so commands and
 * events of other kinds pass.
 */
#include "devserver/texts/TaskTextRules.hpp"

#include <vector>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemTextLimits.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::devserver::TaskTextRules {
namespace {

// "65,536": a limit as the sentences write it.
std::string grouped(std::int64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so a comma put in never shifts the places still to come: 1048576 gets
    // one at 4, then at 1, giving "1,048,576". The index is signed because 12 starts at -1, which
    // must end the loop at once.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

std::optional<AppendRefusal> invalid(std::optional<std::string> sentence) {
    if (!sentence) return std::nullopt;
    return AppendRefusal{422, "COMMAND_INVALID", std::move(*sentence), std::nullopt};
}

template <typename Command>
std::optional<AppendRefusal> commandRefusal(const WorkspaceCommand& command) {
    const auto* texts = command.getIf<Command>();
    // Null for a command of another kind, which lets `refusal` try the kinds in turn.
    if (!texts) return std::nullopt;
    return invalid(fault(text::trimmed(texts->title), text::trimmed(texts->summary)));
}

std::optional<std::string> itemsFault(const std::vector<WorkItem>& items) {
    for (const auto& item : items) {
        if (auto found = fault(item.title, item.summary)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> fault(std::string_view title, std::string_view summary) {
    // The title goes first: when both are too long, the sentence names only the title.
    if (!WorkItemTextLimits::titleFits(title)) {
        return "A task's title can hold at most " + grouped(WorkItemTextLimits::maximumTitleScalars) + " characters.";
    }
    if (!WorkItemTextLimits::summaryFits(summary)) {
        return "A task's summary can hold at most " + grouped(WorkItemTextLimits::maximumSummaryBytes) +
               " bytes of text.";
    }
    return std::nullopt;
}

std::optional<AppendRefusal> refusal(const WorkspaceCommand& command) {
    using C = WorkspaceCommand;
    for (auto* check : {&commandRefusal<C::CreateWorkItem>, &commandRefusal<C::CreateWorkItemInLane>,
                        &commandRefusal<C::CreateWorkItemWithBlocker>, &commandRefusal<C::CreateWorkItemInLaneWithBlocker>,
                        &commandRefusal<C::UpdateWorkItemText>, &commandRefusal<C::UpdateWorkItemDetails>}) {
        if (auto refused = check(command)) return refused;
    }
    return std::nullopt;
}

std::optional<std::string> uploadedFault(const WorkspaceEvent& event) {
    using E = WorkspaceEvent;
    if (const auto* created = event.getIf<E::WorkItemCreated>()) return fault(created->item.title, created->item.summary);
    if (const auto* text = event.getIf<E::WorkItemTextUpdated>()) return fault(text->title, text->summary);
    if (const auto* details = event.getIf<E::WorkItemDetailsUpdated>()) return fault(details->title, details->summary);
    // One item at fault refuses the whole event.
    if (const auto* loaded = event.getIf<E::WorkspaceLoaded>()) return itemsFault(loaded->workItems);
    if (const auto* restored = event.getIf<E::WorkItemsRestored>()) return itemsFault(restored->items);
    return std::nullopt;
}

}  // namespace dovede::devserver::TaskTextRules
