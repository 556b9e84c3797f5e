#include "core/models/AgentOutput.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/support/Text.hpp"

namespace dovede {
namespace {

bool isPlainASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Horizontal white space only: space separators and the tab. Line breaks stay.
bool isHorizontalSpace(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::string_view trimmedHorizontally(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, next, length, c);
        if (!isHorizontalSpace(c)) break;
        start = next;
    }
    int32_t end = length;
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
    if (U_FAILURE(status) || !iterator) return 0;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    iterator->setText(unicode);
    iterator->first();
    const int32_t boundary = iterator->next();
    if (boundary == icu::BreakIterator::DONE) return 0;
    std::string first;
    unicode.tempSubString(0, boundary).toUTF8String(first);
    return first.size();
}

bool isURLCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':                                              // unreserved
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':               // gen-delims
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':    // sub-delims
        case ',': case ';': case '=':
        case '%':
            return true;
        default:
            return false;
    }
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the text is a well-formed absolute "https" address with a host and no user
// information.
bool isExternalWebAddress(std::string_view url) {
    if (url.empty()) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!isURLCharacter(c)) return false;
        if (c == '%' && (i + 2 >= url.size() || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2]))) return false;
    }
    if (std::count(url.begin(), url.end(), '#') > 1) return false;

    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return false;
        c = static_cast<char>(std::tolower(u));
    }
    if (scheme != "https") return false;

    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;  // no authority, so no host
    rest.remove_prefix(2);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (tail.find_first_of("[]") != std::string_view::npos) return false;
    if (authority.find('@') != std::string_view::npos) return false;  // user information, even empty

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
        if (host.size() <= 2) return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!isHexDigit(c) && c != ':' && c != '.') return false;
        }
    } else {
        if (authority.find_first_of("[]") != std::string_view::npos) return false;
        const std::size_t portColon = authority.find(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
    }
    if (host.empty()) return false;
    return std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string AgentOutput::kindTitle() const {
    std::string spaced = kind;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    const std::string_view trimmed = trimmedHorizontally(spaced);
    if (isPlainASCII(trimmed)) {
        std::string out(trimmed);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!out.empty()) out.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(out.front())));
        return out;
    }
    const std::string lower = text::lowercased(trimmed);
    const std::size_t firstLength = firstCharacterLength(lower);
    return text::uppercased(std::string_view(lower).substr(0, firstLength)) + lower.substr(firstLength);
}

std::optional<std::string> AgentOutput::externalURL() const {
    const auto* web = std::get_if<AgentOutputLocator::Web>(&locator.value);
    if (!web || !isExternalWebAddress(web->url)) return std::nullopt;
    return web->url;
}

}  // namespace dovede
