#include "devserver/front/RequestTarget.hpp"

#include <optional>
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
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

Parts read(std::string_view requestLine) {
    Parts parts;
    const auto words = pieces(requestLine, ' ', 2);
    if (!words.empty()) parts.method = std::string(words[0]);
    if (words.size() < 2) return parts;
    const auto target = pieces(words[1], '?', 2);
    if (!target.empty()) parts.path = std::string(target[0]);
    if (target.size() > 1) parts.query = std::string(target[1]);
    return parts;
}

std::string routedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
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
        const auto value = i + 3 <= path.size() ? hexValue(path.substr(i + 1, 2)) : std::nullopt;
        if (!value) {
            out += path[i];
            continue;
        }
        out += static_cast<char>(*value);
        i += 2;
    }
    return out;
}

}  // namespace dovede::devserver::RequestTarget
