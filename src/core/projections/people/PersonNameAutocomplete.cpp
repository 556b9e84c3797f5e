/*
 * Folds the typed text and asks the prepared candidates, which are already folded, for prefix
 * matches. The overloads taking plain names build candidates for that one call and forward to the
 * others.
 */
#include "core/projections/people/PersonNameAutocomplete.hpp"

#include "core/support/text/SearchFolding.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::PersonNameAutocomplete {

std::vector<std::string> suggestions(std::string_view query, const PersonNameCandidates& candidates) {
    return candidates.matching(text::searchFolded(query));
}

std::vector<std::string> suggestions(std::string_view query, const std::vector<std::string>& names) {
    return suggestions(query, PersonNameCandidates(names));
}

std::optional<std::string> completion(std::string_view query, const PersonNameCandidates& candidates) {
    const std::string folded = text::searchFolded(query);
    // The length is counted in graphemes after folding, so a multi-byte character counts once.
    if (text::graphemeCount(folded) < minimumPrefixLength) return std::nullopt;
    std::vector<std::string> matches = candidates.matching(folded);
    // With "Ada Lovelace" and "Adam Smith", "ad" matches both and gives none, while "lo" completes
    // to the first.
    if (matches.size() != 1 || text::searchFolded(matches.front()) == folded) return std::nullopt;
    return std::move(matches.front());
}

std::optional<std::string> completion(std::string_view query, const std::vector<std::string>& names) {
    return completion(query, PersonNameCandidates(names));
}

}  // namespace dovede::PersonNameAutocomplete
