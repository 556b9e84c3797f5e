#include "core/projections/teams/TeamMemberDisplayNames.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/support/text/SearchFolding.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::TeamMemberDisplayNames {

namespace {

// Names are compared in this form: case and accents folded, lower-cased, trimmed.
std::string comparisonForm(std::string_view text) { return text::searchFolded(text); }

struct ScoredName {
    std::string name;
    int score = 0;
};

constexpr int displayNameBonus = 20;
constexpr int differsFromLocalPartPoints = 10;
constexpr int severalWordsPoints = 2;
constexpr int ownPersonPoints = 1;

// Decoded scalar by scalar: a name may hold a no-break or an ideographic space.
bool holdsWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (c >= 0 && text::isWhitespaceOrNewline(static_cast<char32_t>(c))) return true;
    }
    return false;
}

// What one member's names are scored against, worked out once per member.
struct MemberKeys {
    std::string localPartForm;
};

std::optional<ScoredName> scoredName(std::string_view name, const MemberKeys& keys, bool isDirectMemberPerson,
                                     int bonus) {
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty() || trimmed.find('@') != std::string::npos) return std::nullopt;
    int score = bonus;
    if (comparisonForm(trimmed) != keys.localPartForm) score += differsFromLocalPartPoints;
    if (holdsWhitespace(trimmed)) score += severalWordsPoints;
    if (isDirectMemberPerson) score += ownPersonPoints;
    return ScoredName{std::move(trimmed), score};
}

// The people whose e-mail address, in comparison form, is a given one: each list in person
// id order, so that equal scores always choose alike. People without an address count as
// having the empty one.
class PeopleByEmail {
public:
    explicit PeopleByEmail(const People& people) {
        for (const auto& [id, person] : people) {
            index_[comparisonForm(person.email.value_or(std::string()))].push_back(&person);
        }
        for (auto& [form, matched] : index_) {
            std::sort(matched.begin(), matched.end(), [](const Person* lhs, const Person* rhs) {
                return lhs->id.rawValue < rhs->id.rawValue;
            });
        }
    }

    const std::vector<const Person*>& matching(const std::string& emailForm) const {
        static const std::vector<const Person*> none;
        const auto found = index_.find(emailForm);
        return found == index_.end() ? none : found->second;
    }

private:
    std::unordered_map<std::string, std::vector<const Person*>> index_;
};

std::optional<std::string> resolvedDisplayName(const SharedWorkspaceMember& member, const People& people,
                                               const PeopleByEmail* index) {
    const MemberKeys keys{comparisonForm(fallbackName(member.email))};
    std::vector<ScoredName> usable;
    if (auto own = scoredName(member.displayName.value_or(std::string()), keys, false, displayNameBonus)) {
        usable.push_back(std::move(*own));
    }
    // The people carrying the member's address, then the member's linked person, each once.
    const std::string emailForm = comparisonForm(member.email);
    std::vector<const Person*> candidates;
    if (index) {
        candidates = index->matching(emailForm);
    } else {
        for (const auto& [id, person] : people) {
            if (comparisonForm(person.email.value_or(std::string())) == emailForm) candidates.push_back(&person);
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Person* lhs, const Person* rhs) { return lhs->id.rawValue < rhs->id.rawValue; });
    }
    if (const auto linked = people.find(member.personID); linked != people.end()) {
        if (std::find(candidates.begin(), candidates.end(), &linked->second) == candidates.end()) {
            candidates.push_back(&linked->second);
        }
    }
    for (const Person* person : candidates) {
        if (auto scored = scoredName(person->name, keys, person->id == member.personID, 0)) {
            usable.push_back(std::move(*scored));
        }
    }
    if (usable.empty()) return std::nullopt;
    std::stable_sort(usable.begin(), usable.end(),
                     [](const ScoredName& lhs, const ScoredName& rhs) { return lhs.score > rhs.score; });
    return std::move(usable.front().name);
}

}  // namespace

std::string fallbackName(std::string_view email) {
    std::size_t start = 0;
    while (start <= email.size()) {
        const auto at = email.find('@', start);
        const auto piece = email.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty()) return std::string(piece);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return std::string(email);
}

std::string displayName(const SharedWorkspaceMember& member, const People& people) {
    if (auto resolved = resolvedDisplayName(member, people, nullptr)) return std::move(*resolved);
    return fallbackName(member.email);
}

std::vector<std::string> displayNames(const std::vector<SharedWorkspaceMember>& members, const People& people) {
    const PeopleByEmail index(people);
    std::vector<std::string> shown;
    shown.reserve(members.size());
    for (const auto& member : members) {
        auto resolved = resolvedDisplayName(member, people, &index);
        shown.push_back(resolved ? std::move(*resolved) : fallbackName(member.email));
    }
    return shown;
}

std::vector<std::string> names(const std::vector<SharedWorkspaceMember>& members, const People& people) {
    const PeopleByEmail index(people);
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (const auto& member : members) {
        auto resolved = resolvedDisplayName(member, people, &index);
        if (!resolved) continue;
        if (seen.insert(comparisonForm(*resolved)).second) kept.push_back(std::move(*resolved));
    }
    return kept;
}

}  // namespace dovede::TeamMemberDisplayNames
