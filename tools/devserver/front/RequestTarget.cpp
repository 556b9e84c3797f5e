/*
 * Splits a request line into method, path, query and authority, and rewrites it for the router.
 * `read` and `routedLine` both pass the second word through `originForm`, so the path judged and
 * the path routed come from the same steps. They find that word differently, with `pieces` and
 * with `targetSpan`, and the two must go on trimming and skipping alike. `routedPath` is a
 * separate step that decodes percent escapes and leaves dot segments alone.
 */
#include "devserver/front/RequestTarget.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace dovede::devserver::RequestTarget {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The pieces of `text` between `separator`s, trimmed, the empty ones left out.
std::vector<std::string_view> pieces(std::string_view text, char separator, std::size_t atMost) {
    std::vector<std::string_view> out;
    // Stops once `atMost` pieces are found, so the rest is not looked at: with 2, "GET /a
    // HTTP/1.1" gives "GET" and "/a". The views point into the caller's text and are valid no
    // longer than it.
    while (out.size() < atMost) {
        const auto end = text.find(separator);
        const std::string_view piece = trimmed(text.substr(0, end));
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::optional<unsigned> hexValue(std::string_view digits) {
    unsigned value = 0;
    for (const char digit : digits) {
        value *= 16;
        if (digit >= '0' && digit <= '9') {
            value += static_cast<unsigned>(digit - '0');
        } else if (digit >= 'a' && digit <= 'f') {
            value += static_cast<unsigned>(digit - 'a' + 10);
        } else if (digit >= 'A' && digit <= 'F') {
            value += static_cast<unsigned>(digit - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

void appendUTF8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // Three bytes are enough, since the four hex digits of "%uXXXX" reach 0xFFFF at most:
        // 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool startsWithoutCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        // Only `text` is lowered, so `prefix` must be given in lower case.
        const char letter = text[index] >= 'A' && text[index] <= 'Z' ? static_cast<char>(text[index] - 'A' + 'a') : text[index];
        if (letter != prefix[index]) return false;
    }
    return true;
}

// Whether a path segment is "." or "..", its dots written as they are or percent-encoded.
int dotsOf(std::string_view segment) {
    int dots = 0;
    while (!segment.empty()) {
        if (segment.front() == '.') {
            segment.remove_prefix(1);
        } else if (segment.size() >= 3 && segment[0] == '%' && segment[1] == '2' && (segment[2] == 'e' || segment[2] == 'E')) {
            segment.remove_prefix(3);
        } else {
            return 0;
        }
        // Three dots or more make an ordinary name, while ".%2E" counts as 2. An empty segment
        // never gets here and gives 0, an ordinary name too.
        if (++dots > 2) return 0;
    }
    return dots;
}

// The path with its "." and ".." segments removed, as a relative reference is resolved:
// ".." takes the segment before it off (none above the root), and a path ending in one
// keeps its closing slash. A path that does not open with "/" is left as it is.
std::string withoutDotSegments(std::string_view path) {
    if (!path.starts_with('/')) return std::string(path);
    std::vector<std::string_view> kept;
    std::string_view rest = path.substr(1);
    while (true) {
        const auto end = rest.find('/');
        const std::string_view segment = rest.substr(0, end);
        const bool last = end == std::string_view::npos;
        const int dots = dotsOf(segment);
        // "/a/b/../c" drops "b" and gives "/a/c". Empty segments are kept and can be dropped like
        // others, so "/a//../b" gives "/a/b".
        if (dots == 2 && !kept.empty()) kept.pop_back();
        if (dots == 0) {
            kept.push_back(segment);
        } else if (last) {
            // The empty segment becomes the closing slash: "/a/b/.." gives "/a/".
            kept.push_back({});
        }
        if (last) break;
        rest.remove_prefix(end + 1);
    }
    std::string out;
    out.reserve(path.size());
    for (const auto segment : kept) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

// A target as the router is to be given it: in origin form, and the span of its path (the
// first non-empty piece between "?"s, trimmed) with that path's dot segments removed.
struct OriginForm {
    std::string target;
    std::string authority;
    bool changed = false;
};

OriginForm originForm(std::string_view sent) {
    OriginForm form;
    // The fragment goes first, so a "/" or "?" inside it cannot be taken for the start of the path
    // below.
    if (const auto fragment = sent.find('#'); fragment != std::string_view::npos) {
        sent = sent.substr(0, fragment);
        form.changed = true;
    }
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!startsWithoutCase(sent, scheme)) continue;
        sent.remove_prefix(scheme.size());
        // A query may follow the authority directly: when "h:80?x=1" is left after the scheme, the
        // authority is "h:80" and the target gets its slash below, "/?x=1".
        const auto pathStart = sent.find_first_of("/?");
        form.authority = std::string(sent.substr(0, pathStart));
        sent = pathStart == std::string_view::npos ? std::string_view() : sent.substr(pathStart);
        form.changed = true;
        break;
    }
    form.target = form.authority.empty() || sent.starts_with('/') ? std::string(sent) : "/" + std::string(sent);
    // The path's span, as `pieces` finds it.
    std::size_t start = 0;
    // Only the first non-empty piece is changed, so dots in a query stay: "/a/./b?f=../c" becomes
    // "/a/b?f=../c". Leading "?"s are stepped over as in `pieces`; otherwise `read` could take as
    // its path a piece whose dot segments are still there.
    while (start < form.target.size()) {
        std::size_t end = form.target.find('?', start);
        if (end == std::string::npos) end = form.target.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && (form.target[first] == ' ' || form.target[first] == '\t')) ++first;
        while (last > first && (form.target[last - 1] == ' ' || form.target[last - 1] == '\t')) --last;
        if (first < last) {
            const std::string path = form.target.substr(first, last - first);
            const std::string normal = withoutDotSegments(path);
            if (normal != path) {
                form.target.replace(first, last - first, normal);
                form.changed = true;
            }
            break;
        }
        start = end + 1;
    }
    return form;
}

// Where the target word of a request line lies, as `pieces` finds it.
std::optional<std::pair<std::size_t, std::size_t>> targetSpan(std::string_view line) {
    std::size_t start = 0;
    int word = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && line[first] == '\t') ++first;
        while (last > first && line[last - 1] == '\t') --last;
        // Offsets, not text, so that `routedLine` can splice the line. No space can lie inside a
        // word here, so trimming tabs alone matches `trimmed`. With two spaces in "GET  /a", the
        // empty stretch between them is not counted and the span is 5 to 7.
        if (first < last && ++word == 2) return std::pair{first, last};
        if (end == line.size()) break;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

Parts read(std::string_view requestLine) {
    Parts parts;
    const auto words = pieces(requestLine, ' ', 2);
    if (!words.empty()) parts.method = std::string(words[0]);
    if (words.size() < 2) return parts;
    const OriginForm form = originForm(words[1]);
    parts.authority = form.authority;
    // These views point into `form.target`, so `form` must outlive the copies below. A second "?"
    // ends the query: "/a?x?y" gives "x".
    const auto target = pieces(form.target, '?', 2);
    if (!target.empty()) parts.path = std::string(target[0]);
    if (target.size() > 1) parts.query = std::string(target[1]);
    return parts;
}

std::optional<std::string> routedLine(std::string_view requestLine) {
    const auto span = targetSpan(requestLine);
    if (!span) return std::nullopt;
    const OriginForm form = originForm(requestLine.substr(span->first, span->second - span->first));
    // An unchanged target and a missing one both give nothing, and the caller's own line then
    // stands.
    if (!form.changed) return std::nullopt;
    std::string line(requestLine.substr(0, span->first));
    line += form.target;
    line += requestLine.substr(span->second);
    return line;
}

std::string routedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    // Decoded bytes are not looked at again: "%2541" gives "%41", not "A".
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%' || i + 1 >= path.size()) {
            out += path[i];
            continue;
        }
        if (path[i + 1] == 'u') {
            const auto value = i + 6 <= path.size() ? hexValue(path.substr(i + 2, 4)) : std::nullopt;
            if (!value) {
                out += path[i];
                continue;
            }
            // The router writes nothing for a surrogate.
            if (*value < 0xD800 || *value >= 0xE000) appendUTF8(out, *value);
            i += 5;
            continue;
        }
        // The length is checked first because `substr` would clip: a closing "%4" would otherwise
        // decode as the byte 4.
        const auto value = i + 3 <= path.size() ? hexValue(path.substr(i + 1, 2)) : std::nullopt;
        if (!value) {
            // Only the "%" is copied and the scan goes on right behind it, so "%%41" gives "%A".
            out += path[i];
            continue;
        }
        out += static_cast<char>(*value);
        i += 2;
    }
    return out;
}

}  // namespace dovede::devserver::RequestTarget
