/*
 * Turns the name and text typed in the editor into the one reason a blocker stores, and recovers
 * the name from such a reason.
 */
#include "core/models/blockers/BlockerKind.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

std::string reasonForWho(BlockerKind kind, std::string_view who) {
    std::string name = text::trimmed(who);
    if (name.empty()) return std::string(title(kind));
    if (auto prefix = whoReasonPrefix(kind)) return std::string(*prefix) + name;
    return name;
}

std::string whoFromReason(BlockerKind kind, std::string_view reason) {
    const auto prefix = whoReasonPrefix(kind);
    if (!prefix) return {};
    // A bare title is what a blank name is stored as, so it must not come back as a name: "Review"
    // gives empty, "Review needed from Ann" gives "Ann".
    if (reason == title(kind)) return {};
    if (reason.starts_with(*prefix)) return std::string(reason.substr(prefix->size()));
    return std::string(reason);
}

std::string composedReason(BlockerKind kind, std::string_view who, std::string_view what) {
    if (!takesWhat(kind)) return reasonForWho(kind, who);
    std::string trimmedWhat = text::trimmed(what);
    if (trimmedWhat.empty()) return std::string(title(kind));
    return trimmedWhat;
}

}  // namespace dovede
