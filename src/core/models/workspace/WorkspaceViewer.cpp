/*
 * Picks the person of a workspace snapshot who counts as the viewer. `resolve` tries its rules in
 * a fixed order and returns at the first hit: a member identifier settles it at once, otherwise
 * `orderedPeople` sorts the people once and that list serves the e-mail match, the name match and
 * the last fallback. Both matchers take the first hit in the list, so among equal matches the
 * locale's name order decides. Nothing is kept between calls.
 */
#include "core/models/workspace/WorkspaceViewer.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceViewer {

namespace {

bool equalIgnoringCase(std::string_view lhs, std::string_view rhs) {
    return text::caseFolded(lhs) == text::caseFolded(rhs);
}

// The e-mail's local part: the first non-empty run of text between "@" signs, or the whole
// text when it holds nothing but "@".
std::string localPart(const std::string& email) {
    std::size_t start = 0;
    // Skips empty runs: "@@orrin@x" has nothing before positions 0 and 1, so `start` moves to 2
    // and "orrin" is returned. A text without "@" is one run and comes back whole.
    while (start <= email.size()) {
        const std::size_t at = email.find('@', start);
        const std::size_t end = at == std::string::npos ? email.size() : at;
        if (end > start) return email.substr(start, end - start);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return email;
}

Resolved found(const Person& person, Resolution resolution) { return Resolved{person.id, person, resolution}; }

}  // namespace

std::vector<Person> orderedPeople(const WorkspaceSnapshot& snapshot, const std::string& localeIdentifier) {
    std::vector<Person> people;
    people.reserve(snapshot.people.size());
    for (const auto& [id, person] : snapshot.people) people.push_back(person);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::createCanonical(localeIdentifier.c_str()), status));
    if (U_FAILURE(status) || !collator) {
        // ICU functions do nothing when handed a failed status, so it is reset before the root
        // locale is tried.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    // Letter case plays no part; accents and other marks still do.
    collator->setStrength(icu::Collator::SECONDARY);

    std::vector<std::pair<icu::UnicodeString, const Person*>> keyed;
    keyed.reserve(people.size());
    // Names are converted once here rather than in each comparison. The keys point into `people`,
    // which must not grow or be reordered until the copies below are made.
    for (const auto& person : people) keyed.emplace_back(icu::UnicodeString::fromUTF8(person.name), &person);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& lhs, const auto& rhs) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        const UCollationResult order = collator->compare(lhs.first, rhs.first, compareStatus);
        if (order != UCOL_EQUAL) return order == UCOL_LESS;
        // Names differing only in case compare equal, so "Ana" with identifier "p2" comes after
        // "ana" with "p1". The result then does not hang on the snapshot's own order.
        return lhs.second->id.rawValue < rhs.second->id.rawValue;
    });
    std::vector<Person> result;
    result.reserve(keyed.size());
    for (const auto& [name, person] : keyed) result.push_back(*person);
    return result;
}

std::optional<Person> personMatching(const std::optional<std::string>& email,
                                     const std::vector<Person>& orderedPeople) {
    if (!email || email->empty()) return std::nullopt;
    for (const auto& person : orderedPeople) {
        if (person.email && equalIgnoringCase(*person.email, *email)) return person;
    }
    return std::nullopt;
}

std::optional<Person> personNamedLike(const std::optional<std::string>& email,
                                      const std::vector<Person>& orderedPeople) {
    if (!email || email->empty()) return std::nullopt;
    const std::string local = localPart(*email);
    for (const auto& person : orderedPeople) {
        if (equalIgnoringCase(person.name, local)) return person;
    }
    return std::nullopt;
}

std::optional<Resolved> resolve(const WorkspaceSnapshot& snapshot, const AccountContext& account,
                                const std::string& localeIdentifier) {
    if (account.rosterPersonID) {
        const auto member = snapshot.people.find(*account.rosterPersonID);
        // The account's identifier is kept even when the snapshot has no such person; the later
        // rules are not tried in that case.
        return Resolved{*account.rosterPersonID,
                        member == snapshot.people.end() ? std::nullopt : std::optional<Person>(member->second),
                        Resolution::accountMember};
    }
    // Past this point `people` has at least one entry, which `people.front()` below relies on.
    if (snapshot.people.empty()) return std::nullopt;
    const std::vector<Person> people = orderedPeople(snapshot, localeIdentifier);
    if (auto person = personMatching(account.email, people)) return found(*person, Resolution::accountEmailPerson);
    if (auto person = personNamedLike(account.email, people)) return found(*person, Resolution::accountNamePerson);
    if (const auto sample = snapshot.people.find(sampleFallbackPersonID()); sample != snapshot.people.end()) {
        return found(sample->second, Resolution::sampleFallbackPerson);
    }
    return found(people.front(), Resolution::firstWorkspacePerson);
}

}  // namespace dovede::WorkspaceViewer
