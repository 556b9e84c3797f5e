#include "core/support/types/JsonNumberLength.hpp"

namespace dovede::JsonNumberLength {

namespace {

// Whether the text holds a run of number bytes longer than `limit` anywhere, strings
// included. A run that long covers one byte of every `limit + 1`, so only those are looked
// at until one continues a number; its run is then measured and stepped over.
bool holdsLongRun(std::string_view text, std::size_t limit) {
    const std::size_t stride = limit + 1;
    std::size_t at = limit;
    while (at < text.size()) {
        if (!continuesNumber(text[at])) {
            at += stride;
            continue;
        }
        std::size_t start = at;
        while (start > 0 && continuesNumber(text[start - 1])) {
            --start;
            if (at - start >= limit) return true;
        }
        std::size_t end = at + 1;
        while (end < text.size() && continuesNumber(text[end])) {
            ++end;
            if (end - start > limit) return true;
        }
        if (end - start > limit) return true;
        // `end` is no number byte: a longer run after it covers `end + limit`.
        at = end + limit;
    }
    return false;
}

}  // namespace

std::size_t Scanner::scan(std::string_view piece) {
    if (refused_) return 0;
    for (std::size_t at = 0; at < piece.size(); ++at) {
        const char c = piece[at];
        if (inString_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
            }
            continue;
        }
        if (c == '"') {
            inString_ = true;
            run_ = 0;
        } else if (continuesNumber(c)) {
            if (++run_ > limit_) {
                refused_ = true;
                return at;
            }
        } else {
            run_ = 0;
        }
    }
    return piece.size();
}

bool isWithinLimit(std::string_view text, std::size_t limit) {
    if (!holdsLongRun(text, limit)) return true;
    Scanner scanner(limit);
    return scanner.scan(text) == text.size();
}

}  // namespace dovede::JsonNumberLength
