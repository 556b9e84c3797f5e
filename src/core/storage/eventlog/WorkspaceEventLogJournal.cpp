/*
 * Turns a rollback journal into bytes and back. Both directions compute the digest with the same
 * function, so a journal parses only if its numbers and tail still match it. Parsing cuts fields
 * off the front of its view, so they must be read in the order they were written.
 */
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"

#include <charconv>

#include "core/support/identity/Sha256.hpp"

namespace dovede {
namespace {

constexpr std::string_view magic = "dovede-event-log-journal 1\n";

// The digest covers the numbers as well as the tail, so that a journal whose header was
// torn cannot pass for another one.
std::string digestOf(std::uint64_t length, std::string_view tail) {
    std::string covered = std::to_string(length);
    covered += ' ';
    covered += std::to_string(tail.size());
    covered += ' ';
    covered += tail;
    return sha256::hexDigest(covered);
}

// On success the digits and the `end` byte leave the front of `text`; on failure it stays unmoved.
// A sign, a leading space or an overflow gives nothing.
std::optional<std::uint64_t> number(std::string_view& text, char end) {
    std::uint64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end-of-text test must precede `*next`, which would otherwise read past the view.
    if (error != std::errc() || next == text.data() || next == text.data() + text.size() || *next != end) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()) + 1);
    return value;
}

}  // namespace

std::string WorkspaceEventLogJournal::text() const {
    std::string out(magic);
    out += std::to_string(length);
    out += ' ';
    out += std::to_string(tail.size());
    out += ' ';
    out += digestOf(length, tail);
    out += '\n';
    out += tail;
    return out;
}

std::optional<WorkspaceEventLogJournal> WorkspaceEventLogJournal::parse(std::string_view text) {
    if (!text.starts_with(magic)) return std::nullopt;
    text.remove_prefix(magic.size());
    const auto length = number(text, ' ');
    const auto tailSize = number(text, ' ');
    if (!length || !tailSize) return std::nullopt;
    const auto newline = text.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view digest = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    // With length 10 and tail size 2, exactly two bytes must remain. A tail longer than the log
    // would make `length - tail.size()` wrap around.
    if (text.size() != *tailSize || *tailSize > *length) return std::nullopt;
    if (digest != digestOf(*length, text)) return std::nullopt;
    return WorkspaceEventLogJournal{*length, std::string(text)};
}

}  // namespace dovede
