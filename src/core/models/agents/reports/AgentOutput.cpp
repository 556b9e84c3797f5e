/*
 * Prepares an agent's output for display: a readable title from its kind, and its web address if
 * that is fit to open. The title has a quick path for ASCII text and an ICU path for the rest,
 * where the first letter may take several code points. The address is checked by splitting it into
 * scheme, authority and tail and testing each part; a text that fails any test is refused whole,
 * never repaired.
 */
#include "core/models/agents/reports/AgentOutput.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "core/support/text/Text.hpp"

namespace dovede {
namespace {

bool isPlainASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Horizontal white space only: space separators and the tab. Line breaks stay.
bool isHorizontalSpace(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// Walks whole code points inwards from both ends and returns a view into the caller's text, which
// must outlive it. Ill-formed bytes read as U+FFFD, which is not a space, so they stop the
// trimming and are kept.
std::string_view trimmedHorizontally(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        // The macro moves its index even past a character that is not a space, so it works on a
        // copy and `start` advances only after the test.
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, next, length, c);
        if (!isHorizontalSpace(c)) break;
        start = next;
    }
    int32_t end = length;
    // The backward walk is bounded by `start`; text made of spaces alone has already brought
    // `start` to the end and gives an empty view.
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV_OR_FFFD(bytes, start, previous, c);
        if (!isHorizontalSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Length in bytes of the first user-perceived character.
std::size_t firstCharacterLength(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A result of 0 makes kindTitle() uppercase nothing and leave the whole title in lower case.
    if (U_FAILURE(status) || !iterator) return 0;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    iterator->setText(unicode);
    iterator->first();
    const int32_t boundary = iterator->next();
    if (boundary == icu::BreakIterator::DONE) return 0;
    std::string first;
    // The boundary counts UTF-16 units while the caller cuts UTF-8 bytes, so the character is
    // converted back to be measured. An "e" with a combining acute accent (U+0301) ends at
    // boundary 2 but returns 3.
    unicode.tempSubString(0, boundary).toUTF8String(first);
    return first.size();
}

bool isASCIIAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isASCIIDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Characters an address may carry: unreserved, reserved and "%" of escapes.
constexpr std::array<bool, 256> urlCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    // The cast keeps the index from being negative where char is signed. Bytes from 128 up stay
    // false, so an address with unescaped non-ASCII text is refused.
    for (char c : std::string_view("-._~:/?#[]@!$&'()*+,;=%")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool isHexDigit(char c) {
    const auto u = static_cast<unsigned char>(c);
    return isASCIIDigit(u) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Every character allowed, every "%" starting an escape of two hexadecimal digits, and
// square brackets only where `brackets` allows them.
bool isCleanRun(std::string_view text, bool brackets) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!urlCharacters[static_cast<unsigned char>(c)]) return false;
        if (!brackets && (c == '[' || c == ']')) return false;
        // The length is tested first so that the digits are never read past the end: "%4" fails
        // because 0 + 2 reaches its size of 2, while "%41" passes.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) return false;
    }
    return true;
}

// Only the scheme ignores letter case, and by ASCII rules, so the process locale plays no part.
bool isHTTPS(std::string_view scheme) {
    static constexpr std::string_view https = "https";
    if (scheme.size() != https.size()) return false;
    for (std::size_t i = 0; i < https.size(); ++i) {
        auto c = static_cast<unsigned char>(scheme[i]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(https[i])) return false;
    }
    return true;
}

// Host and optional port of an authority without user information.
bool isHostAndPort(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // A close at index 1 means empty brackets, which name no host.
        if (close == std::string_view::npos || close < 2) return false;
        // Inside the brackets only hexadecimal digits, colons and dots pass, so a zone name after
        // "%" is refused.
        for (char c : authority.substr(1, close - 1)) {
            if (!isHexDigit(c) && c != ':' && c != '.') return false;
        }
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
    } else {
        if (!isCleanRun(authority, false)) return false;
        // Splitting at the first colon leaves any second one in the port, where the digit test
        // refuses it: "a:1:2" gives the port "1:2".
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
    }
    if (host.empty()) return false;
    // An empty port passes, so "host:" is accepted like "host"; the number's size is not tested.
    return std::all_of(port.begin(), port.end(), [](char c) { return isASCIIDigit(static_cast<unsigned char>(c)); });
}

// Whether the text is a well-formed absolute "https" address with a host and no user
// information.
bool isExternalWebAddress(std::string_view url) {
    const std::size_t n = url.size();
    std::size_t i = 0;
    while (i < n && url[i] != ':') {
        const auto c = static_cast<unsigned char>(url[i]);
        // The first character must be a letter; later ones may also be digits, "+", "-" or ".".
        if (!isASCIIAlpha(c) && (i == 0 || (!isASCIIDigit(c) && c != '+' && c != '-' && c != '.'))) return false;
        ++i;
    }
    // Reaching the end means there was no colon. For "https" the colon is at 5, the slashes at 6
    // and 7, and the authority starts at 8.
    if (i == n || !isHTTPS(url.substr(0, i))) return false;
    ++i;
    if (n - i < 2 || url[i] != '/' || url[i + 1] != '/') return false;  // no authority, so no host
    i += 2;
    const std::size_t authorityStart = i;
    while (i < n && url[i] != '/' && url[i] != '?' && url[i] != '#') ++i;
    // The authority ends at the first "/", "?" or "#", or at the end of the text, so an "@"
    // further on belongs to the tail and is allowed.
    const std::string_view authority = url.substr(authorityStart, i - authorityStart);
    if (authority.find('@') != std::string_view::npos) return false;  // user information, even empty
    if (!isHostAndPort(authority)) return false;
    const std::string_view tail = url.substr(i);
    // Brackets are refused outside the host, so in a path or query they must be escaped.
    if (!isCleanRun(tail, false)) return false;
    // One "#" may open a fragment; a second one makes the address malformed.
    const std::size_t fragment = tail.find('#');
    return fragment == std::string_view::npos || tail.find('#', fragment + 1) == std::string_view::npos;
}

}  // namespace

// "_pull_REQUEST_" becomes " pull REQUEST ", is trimmed and ends as "Pull request". An empty kind,
// or one of underscores alone, gives an empty title.
std::string AgentOutput::kindTitle() const {
    std::string spaced = kind;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    // The view points into `spaced`, which must stay alive and unchanged until the title is built.
    const std::string_view trimmed = trimmedHorizontally(spaced);
    if (isPlainASCII(trimmed)) {
        std::string out(trimmed);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!out.empty()) out.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(out.front())));
        return out;
    }
    const std::string lower = text::lowercased(trimmed);
    const std::size_t firstLength = firstCharacterLength(lower);
    // The first character is uppercased as a whole and the rest appended by byte offset, because
    // uppercasing may change its length.
    return text::uppercased(std::string_view(lower).substr(0, firstLength)) + lower.substr(firstLength);
}

std::optional<std::string> AgentOutput::externalURL() const {
    // The check also proves that the locator holds a Web value; without it std::get would throw
    // for other locators. The address is returned as reported.
    if (!hasExternalURL()) return std::nullopt;
    return std::get<AgentOutputLocator::Web>(locator.value).url;
}

bool AgentOutput::hasExternalURL() const {
    const auto* web = std::get_if<AgentOutputLocator::Web>(&locator.value);
    return web != nullptr && isExternalWebAddress(web->url);
}

}  // namespace dovede
