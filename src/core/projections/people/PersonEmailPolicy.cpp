/*
 * Turns raw address text into the form that is kept and into a readable name. The two public
 * functions don't call each other: the display name is built from the text as given, so
 * normalizing first is not required. Name building runs one splitter twice, first at "@" and then
 * at the local part's punctuation, and joins the capitalized words with single spaces.
 */
#include "core/projections/people/PersonEmailPolicy.hpp"

#include <algorithm>
#include <vector>

#include "core/support/text/EmailAddress.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::PersonEmailPolicy {

namespace {

// The pieces of the text between the separators, empty pieces dropped.
std::vector<std::string> splitDroppingEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound includes the size itself: after a trailing separator, start equals the size, the
    // piece is empty and dropped, and the next step ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The first character (a whole Unicode scalar) upper-cased and the rest lower-cased.
std::string capitalized(const std::string& word) {
    // The UTF-8 lead byte gives the length of the first character, so "é" (two bytes) is
    // upper-cased whole. The word must not be empty, which the splitter ensures.
    std::size_t firstLength = 1;
    const auto lead = static_cast<unsigned char>(word.front());
    if (lead >= 0xF0) firstLength = 4;
    else if (lead >= 0xE0) firstLength = 3;
    else if (lead >= 0xC0) firstLength = 2;
    // Keeps a sequence cut off at the end of the word within its bounds.
    firstLength = std::min(firstLength, word.size());
    return text::uppercased(word.substr(0, firstLength)) + text::lowercased(word.substr(firstLength));
}

}  // namespace

std::optional<std::string> normalizedEmail(const std::optional<std::string>& email) {
    if (!email) return std::nullopt;
    std::string normalized = EmailAddress::normalized(*email);
    if (normalized.find('@') == std::string::npos) return std::nullopt;
    return normalized;
}

std::string displayName(std::string_view fromEmail) {
    const auto pieces = splitDroppingEmpty(fromEmail, "@");
    const std::string localPart = pieces.empty() ? std::string(fromEmail) : pieces.front();
    const auto words = splitDroppingEmpty(localPart, ".-_+");
    if (words.empty()) return std::string(fromEmail);
    std::string name;
    for (const auto& word : words) {
        if (!name.empty()) name += ' ';
        name += capitalized(word);
    }
    return name;
}

}  // namespace dovede::PersonEmailPolicy
