#include "core/models/agents/reports/AgentSession.hpp"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "core/models/agents/reports/AgentTextMeasure.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {
namespace {

using agentTaskValidation::fail;

// No control characters anywhere; bytes that are no UTF-8 fail too, as the surrogates
// would in a well-formed text.
bool hasOnlyPrintableScalars(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        // Printable ASCII, nearly every reported character, needs no decoding; the
        // other ASCII characters are controls.
        if (bytes[offset] < 0x80) {
            if (bytes[offset] < 0x20 || bytes[offset] == 0x7F) return false;
            ++offset;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
        const auto category = u_charType(c);
        if (category == U_CONTROL_CHAR || category == U_SURROGATE) return false;
    }
    return true;
}

bool passesTextRule(std::string_view text, std::size_t limit) {
    return agentTextMeasure::fitsScalars(text, limit) && !text::isBlank(text) && hasOnlyPrintableScalars(text);
}

// The byte length of the compact JSON object of the session's identity, with the keys
// "namespace", "conversation_id", "subagent_id", "subagent_name", "chat_title" and
// "environment" and null for an absent field. Only quotation marks and backslashes are
// escaped, since the text rule has already refused control characters.
std::size_t identitySize(const AgentSession& session) {
    constexpr std::size_t framing = 94;  // braces, quoted keys, colons and commas
    auto textSize = [](std::string_view text) {
        std::size_t size = text.size() + 2;
        for (char c : text) {
            if (c == '"' || c == '\\') ++size;
        }
        return size;
    };
    auto optionalSize = [&](const std::optional<std::string>& text) { return text ? textSize(*text) : 4; };
    return framing + textSize(session.namespace_) + textSize(session.conversationID) +
           optionalSize(session.subagentID) + optionalSize(session.subagentName) + optionalSize(session.chatTitle) +
           optionalSize(session.environment);
}

const icu::RegexPattern& compiled(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    auto* compiledPattern = icu::RegexPattern::compile(icu::UnicodeString(pattern), parseError, status);
    return *compiledPattern;  // the patterns below are fixed and valid; they live for the program
}

icu::UnicodeString replacing(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                             const icu::UnicodeString& replacement, bool firstOnly) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status)) return text;
    icu::UnicodeString out = firstOnly ? matcher->replaceFirst(replacement, status) : matcher->replaceAll(replacement, status);
    return U_FAILURE(status) ? text : out;
}

bool matches(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    return U_SUCCESS(status) && matcher->find(status);
}

// The display form of a printable ASCII environment, the common case, without the
// regular expressions below (a board builds one per card): there the space is the only
// white space. The first group holding no other is the one whose ')' comes first among
// those that close a group directly.
std::optional<std::string> printableASCIIEnvironmentLabel(std::string_view environment) {
    std::string label(environment);
    for (;;) {
        std::size_t open = std::string::npos;
        std::size_t close = std::string::npos;
        for (std::size_t at = 0; at < label.size() && close == std::string::npos; ++at) {
            if (label[at] == '(') open = at;
            if (label[at] == ')' && open != std::string::npos) close = at;
        }
        if (close == std::string::npos) break;
        std::size_t start = open;
        while (start > 0 && label[start - 1] == ' ') --start;
        label.erase(start, close - start + 1);
    }
    std::string collapsed;
    collapsed.reserve(label.size());
    for (const char c : label) {
        if (c == '(' || c == ')') continue;
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed.push_back(c);
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (collapsed.empty()) return std::nullopt;
    return collapsed;
}

bool isPrintableASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

AgentTaskValidation AgentSession::validated() const {
    if (!agentTextMeasure::isUUIDText(id)) return fail("session");
    if (!agentTextMeasure::isUUIDText(ownerID)) return fail("session");
    // reportedAt is always finite: an Instant is a whole count of microseconds.
    if (!passesTextRule(namespace_, 64)) return fail("sessionText");
    if (!passesTextRule(conversationID, 255)) return fail("sessionText");
    if (subagentID) {
        if (!passesTextRule(*subagentID, 255)) return fail("sessionText");
        if (subagentName && !passesTextRule(*subagentName, 100)) return fail("sessionText");
    } else if (subagentName) {
        return fail("subagent");
    }
    if (chatTitle && !passesTextRule(*chatTitle, 255)) return fail("sessionText");
    if (environment && !passesTextRule(*environment, 100)) return fail("sessionText");
    if (identitySize(*this) > 2048) return fail("sessionSize");
    return {};
}

std::optional<std::string> AgentSession::environmentLabel() const {
    if (!environment) return std::nullopt;
    if (isPrintableASCII(*environment)) return printableASCIIEnvironmentLabel(*environment);
    static const icu::RegexPattern& group = compiled(uR"(\s*\([^()]*\))");
    static const icu::RegexPattern& parenthesis = compiled(uR"([()])");
    static const icu::RegexPattern& whiteSpace = compiled(uR"(\s+)");

    icu::UnicodeString label = icu::UnicodeString::fromUTF8(*environment);
    // Innermost groups first: each pass removes the first group that holds no other.
    while (matches(group, label)) label = replacing(group, label, icu::UnicodeString(), true);
    label = replacing(parenthesis, label, icu::UnicodeString(), false);
    label = replacing(whiteSpace, label, icu::UnicodeString(u" "), false);
    std::string utf8;
    label.toUTF8String(utf8);
    std::string result = text::trimmed(utf8);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace dovede
