/*
 * Gives each person of a project one shown name, and adds an aside where that name could be
 * confused with a member's. The Names constructor does this once, from the people and the roster,
 * into byPerson_, and its queries only read that map. With a map of told-apart names such as
 * toldApartTexts returns, blockerReasonNamedApart rewords a blocker's reason so that it names the
 * owner the same way.
 */
#include "core/projections/teams/PersonNamePresentation.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::PersonNamePresentation {

std::string ShownPerson::text() const { return aside ? name + " (" + *aside + ")" : name; }

// Members are entered before people, so a member's roster name wins over the name recorded for the
// same id. Asides wait until all names are counted, since a later entry can turn an earlier name
// into a shared one.
Names::Names(const std::unordered_map<PersonID, Person>& people, const std::vector<SharedWorkspaceMember>& members) {
    struct Entry {
        PersonID id;
        std::vector<std::string> forms;
        // Set for members alone, so it also marks the entry as a member's.
        std::optional<std::string> address;
    };
    std::vector<Entry> entries;
    entries.reserve(people.size() + members.size());
    for (const auto& member : members) {
        if (byPerson_.contains(member.personID)) continue;
        std::string name = TeamMemberDisplayNames::displayName(member);
        entries.push_back({member.personID, ShownName::comparisonForms(name), member.email});
        byPerson_.emplace(member.personID, ShownPerson{std::move(name), std::nullopt});
    }
    for (const auto& [id, person] : people) {
        if (byPerson_.contains(id)) continue;
        std::string name = text::trimmed(person.name);
        if (name.empty()) name = id.rawValue;
        entries.push_back({id, ShownName::comparisonForms(name), std::nullopt});
        byPerson_.emplace(id, ShownPerson{std::move(name), std::nullopt});
    }
    // An aside is given only where a member's name is involved, so without a roster every name
    // stays plain.
    if (members.empty()) return;
    // A form shared by a member and anyone else: each of them is told apart. One entry's
    // forms differ from one another, so each is counted once for each.
    std::unordered_map<std::string, std::size_t> count;
    std::unordered_map<std::string, bool> held;
    for (const auto& entry : entries) {
        for (const auto& form : entry.forms) {
            ++count[form];
            if (entry.address) held[form] = true;
        }
    }
    for (const auto& entry : entries) {
        // One and the same form must be both shared and held by a member. A member and an outsider
        // both named Ann Rivera count 2 and each get an aside; two outsiders of that name, with no
        // such member, also count 2 but stay plain.
        const bool shared = std::ranges::any_of(
            entry.forms, [&](const std::string& form) { return count[form] >= 2 && held[form]; });
        if (shared) byPerson_[entry.id].aside = entry.address ? *entry.address : std::string(notAMember);
    }
}

std::optional<ShownPerson> Names::shown(const PersonID& id) const {
    const auto found = byPerson_.find(id);
    if (found == byPerson_.end()) return std::nullopt;
    return found->second;
}

std::string Names::text(const PersonID& id, const std::string& fallback) const {
    const auto found = byPerson_.find(id);
    return found == byPerson_.end() ? fallback : found->second.text();
}

bool Names::toldApart(const PersonID& id) const {
    const auto found = byPerson_.find(id);
    return found != byPerson_.end() && found->second.aside.has_value();
}

std::unordered_map<PersonID, std::string> Names::toldApartTexts() const {
    std::unordered_map<PersonID, std::string> texts;
    for (const auto& [id, person] : byPerson_) {
        if (person.aside) texts.emplace(id, person.text());
    }
    return texts;
}

// Turns the text shown for a person marked as no member back into the bare name, without the
// aside. A member, an unknown id or a text that differs from the shown one gives none.
std::optional<std::string> Names::notAMemberNamed(const PersonID& id, std::string_view shown) const {
    const auto found = byPerson_.find(id);
    if (found == byPerson_.end() || found->second.aside != notAMember) return std::nullopt;
    // Spaces around the field's text are not the text: the field is read trimmed.
    if (text::trimmed(shown) != found->second.text()) return std::nullopt;
    return found->second.name;
}

std::optional<std::string> reasonNamingApart(BlockerKind kind, std::string_view reason, std::string_view recordName,
                                             std::string_view apart) {
    const auto prefix = whoReasonPrefix(kind);
    if (!prefix || text::isBlank(recordName) || apart.empty()) return std::nullopt;
    // Only a reason that is exactly the one built from the recorded name is reworded; one phrased
    // differently gives none.
    if (text::trimmedView(reason) != reasonForWho(kind, recordName)) return std::nullopt;
    return std::string(*prefix) + IsolatedText::bounded(apart);
}

std::optional<std::string> blockerReasonNamedApart(const Blocker& blocker, const std::unordered_map<PersonID, Person>& people,
                                                   const std::unordered_map<PersonID, std::string>& toldApartNames) {
    if (!blocker.ownerID || toldApartNames.empty()) return std::nullopt;
    const auto apart = toldApartNames.find(*blocker.ownerID);
    const auto owner = people.find(*blocker.ownerID);
    // Both entries are needed: the recorded name recognises the reason, and the told-apart name
    // takes its place.
    if (apart == toldApartNames.end() || owner == people.end()) return std::nullopt;
    return reasonNamingApart(blocker.kind, blocker.reason.view(), owner->second.name, apart->second);
}

}  // namespace dovede::PersonNamePresentation
