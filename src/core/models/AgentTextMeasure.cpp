#include "core/models/AgentTextMeasure.hpp"

#include "core/support/Text.hpp"

namespace dovede::agentTextMeasure {

bool fits(std::string_view text, std::size_t limit) {
    // Every character takes at least one byte, so a short byte count settles it.
    if (text.size() <= limit) return true;
    return text::graphemeCount(text) <= limit;
}

bool fitsNonBlank(std::string_view text, std::size_t limit) { return fits(text, limit) && !text::isBlank(text); }

bool fitsScalars(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return true;
    return text::unicodeScalarCount(text) <= limit;
}

}  // namespace dovede::agentTextMeasure
