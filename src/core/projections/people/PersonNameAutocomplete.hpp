#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/projections/people/PersonNameCandidates.hpp"

// Completion of person names typed into the editor's fields. Matching ignores case and
// accents and looks at the whole name and at each of its words.
namespace dovede::PersonNameAutocomplete {

// A completion is offered only once this many characters are typed.
inline constexpr std::size_t minimumPrefixLength = 2;

// The names matching the query, in order, without limit; every distinct name for an
// empty query.
std::vector<std::string> suggestions(std::string_view query, const PersonNameCandidates& candidates);
std::vector<std::string> suggestions(std::string_view query, const std::vector<std::string>& names);

// The one name the query can only mean, when the query has at least two characters and
// is not already that whole name.
std::optional<std::string> completion(std::string_view query, const PersonNameCandidates& candidates);
std::optional<std::string> completion(std::string_view query, const std::vector<std::string>& names);

// The folded candidates of the roster at a revision: they are folded again only when the
// roster's revision changes, never per keystroke.
class Cache {
public:
    // `names` is read only when `rosterRevision` differs from the last one seen.
    template <typename NamesFunction>
    const PersonNameCandidates& candidates(std::uint64_t rosterRevision, NamesFunction&& names) {
        if (!revision_ || *revision_ != rosterRevision) {
            candidates_ = PersonNameCandidates(names());
            revision_ = rosterRevision;
        }
        return candidates_;
    }

private:
    std::optional<std::uint64_t> revision_;
    PersonNameCandidates candidates_;
};

}  // namespace dovede::PersonNameAutocomplete
