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
    // Counted in locals: the text's bytes may alias any member, which would be read again
    // after every byte.
    Extent found = found_;
    std::size_t depth = depth_;
    bool inString = inString_;
    bool escaped = escaped_;
    const std::size_t limit = limit_;
    const auto keep = [&] {
        found_ = found;
        depth_ = depth;
        inString_ = inString;
        escaped_ = escaped;
    };
    if (found.depth > limit) return;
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
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                ++found.elements;
                found.depth = std::max(found.depth, ++depth);
                if (depth > limit) return keep();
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
    keep();
}

}  // namespace dovede::JsonNesting
