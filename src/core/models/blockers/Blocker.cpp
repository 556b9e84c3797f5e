#include "core/models/blockers/Blocker.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

std::optional<SharedText> Blocker::reasonBeyond(std::string_view other) const {
    const std::string_view trimmedReason = text::trimmedView(reason);
    if (trimmedReason.empty()) return std::nullopt;
    // Texts that differ only in their Unicode composition are the same text.
    if (trimmedReason == other || text::canonicallyEqual(trimmedReason, other)) return std::nullopt;
    return reason;
}

}  // namespace dovede
