/*
 * Prepares names once so that lookups are plain prefix tests. The constructor trims, folds and
 * deduplicates the names and splits each folded name into words; matching then scans the kept
 * entries in their given order and returns the trimmed original spelling. Queries must be folded
 * the same way as the names, since matching does no folding itself.
 */
#include "core/projections/people/PersonNameCandidates.hpp"

#include <unordered_set>

#include "core/support/text/SearchFolding.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// Splits at Unicode white space, leaving out empty pieces.
std::vector<std::string> wordsOf(std::string_view folded) {
    std::vector<std::string> words;
    std::string current;
    std::size_t offset = 0;
    while (offset < folded.size()) {
        const unsigned char lead = static_cast<unsigned char>(folded[offset]);
        // Steps by whole UTF-8 characters, so a multi-byte space is tested as one unit. A cut-off
        // last character is shortened by substr and ends the loop.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view scalar = folded.substr(offset, length);
        if (text::isBlank(scalar)) {
            if (!current.empty()) words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            current.clear();
        } else {
            current.append(scalar);
        }
        offset += length;
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace

PersonNameCandidates::PersonNameCandidates(const std::vector<std::string>& names) {
    std::unordered_set<std::string> seen;
    for (const std::string& raw : names) {
        std::string name = text::trimmed(raw);
        if (name.empty()) continue;
        std::string folded = text::searchFolded(name);
        // The set takes a copy because the folded text is still needed for the words and the
        // candidate.
        if (!seen.insert(folded).second) continue;
        std::vector<std::string> parts = wordsOf(folded);
        candidates_.push_back(Candidate{std::move(name), std::move(folded), std::move(parts)});
    }
}

std::vector<std::string> PersonNameCandidates::matching(std::string_view foldedQuery) const {
    std::vector<std::string> names;
    for (const Candidate& candidate : candidates_) {
        // The whole name is tried first, which lets a query with a space, such as "ada l", match;
        // single words hold no white space and could not.
        bool matches = candidate.normalizedName.starts_with(foldedQuery);
        for (std::size_t i = 0; !matches && i < candidate.normalizedParts.size(); ++i) {
            matches = candidate.normalizedParts[i].starts_with(foldedQuery);
        }
        if (matches) names.push_back(candidate.name);
    }
    return names;
}

}  // namespace dovede
