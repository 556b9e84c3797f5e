/*
 * Decides whether the address in a consent answer may be opened in the browser. `url` runs its
 * checks from expiry through text and parts to the scheme, and the first one that fails ends it
 * with none. Only a plain http address reaches `isLoopback`, which removes brackets and hands the
 * host to the IPv4 or the IPv6 reader. Both readers parse the host text themselves, with no name
 * lookup.
 */
#include "core/models/connections/AgentConsentCallback.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/support/text/ServerURL.hpp"

namespace dovede {
namespace {

// Adjacent separators give empty fields, and empty text gives one empty field. The separator must
// not be empty, or the loop would never advance. The fields are views into `text`, which has to
// outlive them.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto next = text.find(separator, start);
        fields.push_back(text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) return fields;
        start = next + separator.size();
    }
}

// Four decimal numbers, the first 127, each written exactly as its plain form.
bool isIPv4Loopback(std::string_view host) {
    const auto fields = splitAt(host, ".");
    if (fields.size() != 4) return false;
    std::array<int, 4> numbers{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = fields[i];
        int value = -1;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // Writing the number back catches what parsing lets through: "01" reads as 1 but does not
        // equal "1", and "-0" reads as 0.
        if (field.empty() || error != std::errc() || end != field.data() + field.size() || value < 0 || value > 255 ||
            std::to_string(value) != field) {
            return false;
        }
        numbers[i] = value;
    }
    return numbers[0] == 127;
}

// The groups of one side of a "::": each one to four hexadecimal digits.
std::optional<std::vector<std::uint16_t>> hexGroups(std::string_view part) {
    std::vector<std::uint16_t> groups;
    // An empty side is valid and has no groups, as on the left of "::1".
    if (part.empty()) return groups;
    for (const auto field : splitAt(part, ":")) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
        if (field.empty() || field.size() > 4 || error != std::errc() || end != field.data() + field.size()) {
            return std::nullopt;
        }
        groups.push_back(static_cast<std::uint16_t>(value));
    }
    return groups;
}

bool isIPv6Loopback(std::string host) {
    // An embedded IPv4 tail of the loopback form is read as the two groups 0 and 1.
    constexpr std::string_view tail = ":0.0.0.1";
    if (host.ends_with(tail)) host.replace(host.size() - 7, 7, "0:1");
    const auto parts = splitAt(host, "::");
    if (parts.size() > 2) return false;
    auto address = hexGroups(parts[0]);
    if (!address) return false;
    if (parts.size() == 2) {
        const auto second = hexGroups(parts[1]);
        // At most seven written groups, so "::" stands for at least one zero group and the resize
        // below never cuts any off. For "::1" it makes seven zeros, and the 1 is appended as the
        // eighth.
        if (!second || address->size() + second->size() > 7) return false;
        address->resize(8 - second->size(), 0);
        address->insert(address->end(), second->begin(), second->end());
    }
    return *address == std::vector<std::uint16_t>{0, 0, 0, 0, 0, 0, 0, 1};
}

}  // namespace

bool AgentConsentCallback::isLoopback(std::string_view host) {
    // Compared before brackets are removed, so "[localhost]" does not pass.
    if (host == "localhost") return true;
    while (!host.empty() && (host.front() == '[' || host.front() == ']')) host.remove_prefix(1);
    while (!host.empty() && (host.back() == '[' || host.back() == ']')) host.remove_suffix(1);
    if (splitAt(host, ".").size() == 4 && host.find(':') == std::string_view::npos) return isIPv4Loopback(host);
    return isIPv6Loopback(std::string(host));
}

std::optional<std::string> AgentConsentCallback::url(Instant now) const {
    // The moment of expiry itself already counts as expired.
    if (!(now < expiresAt)) return std::nullopt;
    if (!ServerURL::isUnambiguousURLText(redirectTo)) return std::nullopt;
    const auto parts = ServerURL::split(redirectTo);
    if (!parts || !parts->host || parts->host->empty()) return std::nullopt;
    if (parts->user || parts->password || parts->fragment) return std::nullopt;
    if (parts->scheme == "https") return redirectTo;
    if (parts->scheme == "http" && isLoopback(*parts->host)) return redirectTo;
    return std::nullopt;
}

}  // namespace dovede
