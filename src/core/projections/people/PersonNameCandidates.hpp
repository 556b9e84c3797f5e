#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dovede {

// The names a person field can complete to, folded once: matching a keystroke then only
// compares prefixes. Blank names are left out, and of names that fold alike only the
// first given is kept.
class PersonNameCandidates {
public:
    PersonNameCandidates() = default;
    explicit PersonNameCandidates(const std::vector<std::string>& names);

    // The names, in order, whose folded whole or any folded word starts with
    // `foldedQuery`; every name when the query is empty.
    std::vector<std::string> matching(std::string_view foldedQuery) const;
    // The number of distinct names.
    std::size_t size() const { return candidates_.size(); }

private:
    struct Candidate {
        std::string name;
        std::string normalizedName;
        std::vector<std::string> normalizedParts;
    };
    std::vector<Candidate> candidates_;
};

}  // namespace dovede
