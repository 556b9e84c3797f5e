// People of the active project. The operations tidy their input and recognise a person
// who already exists by e-mail address or name instead of adding a duplicate.
#include <algorithm>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/EmailAddress.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

bool namesEqualIgnoringCase(std::string_view lhs, std::string_view rhs) {
    return text::caseFolded(lhs) == text::caseFolded(rhs);
}

// Gives the first match in the map's own iteration order, so with two people of the same folded
// name the caller can't rely on which one is found.
std::optional<PersonID> personNamed(const WorkspaceSnapshot& snapshot, std::string_view name) {
    for (const auto& [id, person] : snapshot.people) {
        if (namesEqualIgnoringCase(person.name, name)) return id;
    }
    return std::nullopt;
}

// The pieces of the text between the separators, empty pieces dropped.
std::vector<std::string> splitDroppingEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound includes the size itself: a text that ends in a separator takes one last round
    // with an empty piece, which is dropped. For "a..b" split at dots, start goes 0, 2, 3, 5 and
    // the pieces are "a" and "b".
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
    // The lead byte of a UTF-8 sequence tells its length: "é" begins with 0xC3, so two bytes are
    // upper-cased together. The word must not be empty, since its front is read; the splitting
    // above guarantees that.
    std::size_t firstLength = 1;
    const auto lead = static_cast<unsigned char>(word.front());
    if (lead >= 0xF0) firstLength = 4;
    else if (lead >= 0xE0) firstLength = 3;
    else if (lead >= 0xC0) firstLength = 2;
    // A sequence cut short at the end of the word would otherwise put the second substr past the
    // end, which throws.
    firstLength = std::min(firstLength, word.size());
    return text::uppercased(word.substr(0, firstLength)) + text::lowercased(word.substr(firstLength));
}

}  // namespace

std::optional<std::string> WorkspaceStore::normalizedEmail(const std::optional<std::string>& email) {
    if (!email) return std::nullopt;
    std::string normalized = EmailAddress::normalized(*email);
    if (normalized.find('@') == std::string::npos) return std::nullopt;
    return normalized;
}

std::string WorkspaceStore::displayName(std::string_view fromEmail) {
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

std::optional<PersonID> WorkspaceStore::upsertPerson(const std::optional<PersonID>& personID, std::string_view name,
                                                     std::string_view role, const std::optional<std::string>& email) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return std::nullopt;
    const std::string trimmedRole = text::trimmed(role);
    const std::optional<std::string> address = normalizedEmail(email);

    // The address is checked against the whole board before any name, so a match by address wins
    // over a match by name. The person being edited is skipped, or she would count as her own
    // duplicate.
    if (address) {
        for (const auto& [id, person] : snapshot_.people) {
            if (personID == id || !person.email) continue;
            if (*person.email == *address) return id;
        }
    }
    for (const auto& [id, person] : snapshot_.people) {
        if (personID == id) continue;
        if (namesEqualIgnoringCase(person.name, trimmedName)) return id;
    }

    // The command does not return the identifier of a person it adds, so the identifiers from
    // before the dispatch are kept and the one that is new afterwards is the answer.
    std::unordered_set<PersonID> before;
    for (const auto& [id, person] : snapshot_.people) before.insert(id);

    dispatch(WorkspaceCommand::UpsertPerson{nextCommandID(), personID, trimmedName, trimmedRole, address});
    if (personID) return personID;

    for (const auto& [id, person] : snapshot_.people) {
        if (!before.contains(id)) return id;
    }
    return personNamed(snapshot_, trimmedName);
}

std::optional<PersonID> WorkspaceStore::upsertPersonNamed(std::string_view name, std::string_view role) {
    return upsertPerson(std::nullopt, name, role, std::nullopt);
}

std::optional<PersonID> WorkspaceStore::upsertPersonWithEmail(std::string_view email) {
    const std::string address = EmailAddress::normalized(email);
    if (address.find('@') == std::string::npos) return std::nullopt;
    return upsertPerson(std::nullopt, displayName(address), "", address);
}

// The parameters are taken by value because the coroutine may suspend while the shared write is
// sent, and references could outlive what they point to. Unlike upsertPerson, a name already in
// use does not stop the edit.
Task<std::optional<PersonID>> WorkspaceStore::updateProfilePerson(std::optional<PersonID> personID, std::string name,
                                                                  std::string role, std::optional<std::string> email) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) co_return std::nullopt;
    const std::string trimmedRole = text::trimmed(role);
    const std::optional<std::string> address = normalizedEmail(email);

    std::optional<PersonID> meant = personID;
    // With no person given, the address decides who is meant, compared without regard to case. If
    // nobody has it, the command goes out without an identifier.
    if (!meant && address) {
        const std::string folded = text::caseFolded(*address);
        for (const auto& [id, person] : snapshot_.people) {
            if (person.email && text::caseFolded(*person.email) == folded) {
                meant = id;
                break;
            }
        }
    }

    WorkspaceCommand command = WorkspaceCommand::UpsertPerson{nextCommandID(), meant, trimmedName, trimmedRole, address};
    if (!isActiveProjectShared()) {
        dispatch(command);
        if (meant) co_return meant;
        co_return personNamed(snapshot_, trimmedName);
    }
    if (auto refusal = access_->ownerOnlyRefusal(command)) {
        setLastError(std::move(refusal));
        co_return std::nullopt;
    }
    // The name is looked up only after the write has landed, in the snapshot as it then stands; a
    // write that did not land gives no person.
    const bool landed = co_await submitSharedCommand(command, SharedWriteKind::followUp);
    if (!landed) co_return std::nullopt;
    if (meant) co_return meant;
    co_return personNamed(snapshot_, trimmedName);
}

// Adds the account's own person only to a local board with nobody on it, so repeated calls add no
// second one. The account's e-mail address must be set before this is called, or nothing happens.
void WorkspaceStore::ensureCurrentAccountPersonIfNeeded() {
    if (isActiveProjectShared()) return;
    if (!snapshot_.people.empty()) return;
    if (!loadedAccountEmail_) return;
    (void)upsertPersonWithEmail(*loadedAccountEmail_);
}

}  // namespace dovede
