#include "core/support/types/JsonNesting.hpp"

#include <algorithm>

namespace dovede::JsonNesting {

bool isWithinLimit(std::string_view text, std::size_t limit) { return extent(text, limit).depth <= limit; }

Extent extent(std::string_view text, std::size_t limit) {
    Extent found;
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                ++found.elements;
                found.depth = std::max(found.depth, ++depth);
                if (depth > limit) return found;
                break;
            case ',': ++found.elements; break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to refuse.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return found;
}

}  // namespace dovede::JsonNesting
