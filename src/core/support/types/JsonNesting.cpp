/*
 * Measures bracket depth and element count in one pass over the bytes, building no value. The free
 * functions run a fresh Scanner over a whole text; for text in pieces, one Scanner's members carry
 * the state across.
 */
#include "core/support/types/JsonNesting.hpp"

#include <algorithm>

namespace dovede::JsonNesting {

bool isWithinLimit(std::string_view text, std::size_t limit) { return extent(text, limit).depth <= limit; }

Extent extent(std::string_view text, std::size_t limit) {
    Scanner scanner(limit);
    scanner.scan(text);
    return scanner.extent();
}

void Scanner::scan(std::string_view piece) {
    // The deepest level never falls, so one bracket past the limit ends counting for good.
    if (found_.depth > limit_) return;
    // Counted in locals: the text's bytes may alias any member, which would then be read
    // again after every byte.
    const std::size_t limit = limit_;
    std::size_t depth = depth_;
    std::size_t deepest = found_.depth;
    std::size_t elements = found_.elements;
    bool inString = inString_;
    bool escaped = escaped_;
    for (const char c : piece) {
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
        // A break inside the switch leaves only the switch, so this flag carries the stop out to
        // the loop.
        bool tooDeep = false;
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With limit 1, `[1,[2,3]]` stops at the second bracket with depth 2 and 3
                // elements.
                ++elements;
                deepest = std::max(deepest, ++depth);
                tooDeep = depth > limit;
                break;
            case ',': ++elements; break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to refuse.
                if (depth > 0) --depth;
                break;
            default: break;
        }
        if (tooDeep) break;
    }
    found_ = {deepest, elements};
    depth_ = depth;
    inString_ = inString;
    // A piece may end between a backslash and the byte it escapes.
    escaped_ = escaped;
}

}  // namespace dovede::JsonNesting
