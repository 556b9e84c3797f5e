/*
 * Splits a JSON array or object into the texts of its direct children without building a tree.
 * Both splitters skip whitespace, let valueEnd find where a value stops, then demand a comma or
 * the closer. The results are views into the caller's text, which must outlive them.
 */
#include "core/json/ArrayDecoding.hpp"

namespace dovede::json {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The end of the value starting at `at`: past its closing bracket or quote, or, for a
// bare literal or number, at the first delimiter. npos when a string or bracket is left
// open.
std::size_t valueEnd(std::string_view text, std::size_t at) {
    // Brackets and commas inside a string must not count, and an escaped quote must not end it. In
    // "a\"]" the backslash sets escaped, the next quote is passed over, the bracket is ignored and
    // the last quote ends the value.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) return i + 1;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{': ++depth; break;
            // One counter serves both bracket kinds, so [1} counts as closed here; noticing the
            // mismatch is left to whoever parses the value.
            case ']':
            case '}':
                if (depth == 0) return i;  // the array's own closer ends a bare value
                if (--depth == 0) return i + 1;
                break;
            case ',':
                if (depth == 0) return i;
                break;
            default:
                if (depth == 0 && isSpace(c)) return i;
                break;
        }
    }
    // A bare value may run to the end of the text; the callers then find no closer and return
    // nothing.
    return inString || depth > 0 ? std::string_view::npos : text.size();
}

}  // namespace

// For [1, "a]"] the elements are 1 and "a]", the second with its quotes.
std::optional<std::vector<std::string_view>> topLevelArrayElements(std::string_view text) {
    std::size_t at = skipSpace(text, 0);
    if (at == text.size() || text[at] != '[') return std::nullopt;
    at = skipSpace(text, at + 1);
    std::vector<std::string_view> elements;
    if (at < text.size() && text[at] == ']') {
        return skipSpace(text, at + 1) == text.size() ? std::optional(elements) : std::nullopt;
    }
    while (true) {
        const std::size_t end = valueEnd(text, at);
        // An end equal to the start means an empty element, as in [1,,2], after the trailing comma
        // of [1,] or when the text stops after the opening bracket.
        if (end == std::string_view::npos || end == at) return std::nullopt;
        elements.push_back(text.substr(at, end - at));
        at = skipSpace(text, end);
        if (at == text.size()) return std::nullopt;
        if (text[at] == ']') break;
        if (text[at] != ',') return std::nullopt;
        at = skipSpace(text, at + 1);
    }
    // Only whitespace may follow the closer, so [1] 2 is refused as a whole.
    if (skipSpace(text, at + 1) != text.size()) return std::nullopt;
    return elements;
}

std::optional<std::vector<MemberText>> topLevelObjectMembers(std::string_view text) {
    std::size_t at = skipSpace(text, 0);
    if (at == text.size() || text[at] != '{') return std::nullopt;
    at = skipSpace(text, at + 1);
    std::vector<MemberText> members;
    if (at < text.size() && text[at] == '}') {
        return skipSpace(text, at + 1) == text.size() ? std::optional(members) : std::nullopt;
    }
    while (true) {
        // Checking for the quote first makes valueEnd stop just past the key's closing quote; a
        // bare key such as {a:1} is refused. This also refuses a trailing comma, since a closing
        // brace is no quote.
        if (at == text.size() || text[at] != '"') return std::nullopt;
        const std::size_t keyEnd = valueEnd(text, at);
        if (keyEnd == std::string_view::npos || keyEnd == at) return std::nullopt;
        const std::string_view key = text.substr(at, keyEnd - at);
        at = skipSpace(text, keyEnd);
        if (at == text.size() || text[at] != ':') return std::nullopt;
        at = skipSpace(text, at + 1);
        const std::size_t end = valueEnd(text, at);
        if (end == std::string_view::npos || end == at) return std::nullopt;
        // Repeated keys are kept as separate members in the order of the text; choosing between
        // them is left to the caller.
        members.push_back(MemberText{key, text.substr(at, end - at)});
        at = skipSpace(text, end);
        if (at == text.size()) return std::nullopt;
        if (text[at] == '}') break;
        if (text[at] != ',') return std::nullopt;
        at = skipSpace(text, at + 1);
    }
    if (skipSpace(text, at + 1) != text.size()) return std::nullopt;
    return members;
}

}  // namespace dovede::json
