#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"

#include "core/support/text/Text.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede {

namespace {

// Typographic quotation marks around the task titles.
constexpr std::string_view open = "\u201C";
constexpr std::string_view close = "\u201D";

// Titles and names come from teammates: each sits in an isolate of its own, so that a
// direction control in one cannot reorder the question around it.
std::string quoted(const std::string& title) { return std::string(open) + IsolatedText::isolated(title) + std::string(close); }

}  // namespace

UnblockingConfirmationPresentation UnblockingConfirmationPresentation::make(const std::string& taskTitle,
                                                                            const std::string& blockedTitle,
                                                                            const std::optional<std::string>& ownerName) {
    const std::string trimmedOwner = ownerName ? text::trimmed(*ownerName) : std::string();
    const std::string owner = trimmedOwner.empty() ? std::string() : IsolatedText::isolated(trimmedOwner);
    if (!owner.empty()) {
        return {"Notify " + owner + "?",
                quoted(taskTitle) + " is done. Notify " + owner + " that her task " + quoted(blockedTitle) +
                    " is now unblocked?",
                "Notify " + owner};
    }
    return {"Unblock originating task?", quoted(taskTitle) + " is done. Mark " + quoted(blockedTitle) + " as unblocked?",
            "Unblock"};
}

}  // namespace dovede
