// People of the active project. The operations tidy their input and recognise a person who
// already exists by e-mail address or name instead of adding a duplicate.
#include "core/stores/people/PeopleStore.hpp"

#include <unordered_set>

#include "core/projections/people/PersonEmailPolicy.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/text/Text.hpp"
#include "core/stores/AccountDataFolder.hpp"

namespace dovede {

namespace {

// Only case is levelled: "ANNA" equals "Anna", but surrounding spaces still count, so callers pass
// a name already trimmed.
bool namesEqualIgnoringCase(std::string_view lhs, std::string_view rhs) {
    return text::caseFolded(lhs) == text::caseFolded(rhs);
}

// The person of the smallest identifier among those `matches` accepts: the answer never
// depends on the order the table keeps its people in, which changes from run to run.
template <typename Matches>
std::optional<PersonID> firstPerson(const WorkspaceSnapshot& snapshot, Matches matches) {
    std::optional<PersonID> found;
    for (const auto& [id, person] : snapshot.people) {
        // The whole table is read without stopping at the first match. If "p3" and "p1" both
        // match, "p1" is the answer whichever comes up first.
        if (matches(id, person) && (!found || id < *found)) found = id;
    }
    return found;
}

std::optional<PersonID> personNamed(const WorkspaceSnapshot& snapshot, std::string_view name) {
    return firstPerson(snapshot, [&](const PersonID&, const Person& person) { return namesEqualIgnoringCase(person.name, name); });
}

}  // namespace

// Returns an existing match, the given identifier or the newly added person. A match ends the call
// before any dispatch, so the name, role and address passed in are not applied to the person
// returned.
std::optional<PersonID> PeopleStore::upsertPerson(const std::optional<PersonID>& personID, std::string_view name,
                                                  std::string_view role, const std::optional<std::string>& email) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return std::nullopt;
    const std::string trimmedRole = text::trimmed(role);
    const std::optional<std::string> address = PersonEmailPolicy::normalizedEmail(email);
    const WorkspaceSnapshot& snapshot = port_.snapshot();

    // The address is tried before the name: if one person holds the address and another the name,
    // the holder of the address is returned.
    if (address) {
        if (auto held = firstPerson(snapshot, [&](const PersonID& id, const Person& person) {
                // An empty personID differs from every identifier, so an addition is checked
                // against everyone. An edit skips the person being edited, who would otherwise
                // match their own address.
                return personID != id && person.email && *person.email == *address;
            })) {
            return held;
        }
    }
    if (auto named = firstPerson(snapshot, [&](const PersonID& id, const Person& person) {
            return personID != id && namesEqualIgnoringCase(person.name, trimmedName);
        })) {
        return named;
    }

    // An addition does not know its identifier beforehand. The ones present are noted before the
    // dispatch, so that the newcomer can be told by not being among them.
    std::unordered_set<PersonID> before;
    for (const auto& [id, person] : snapshot.people) before.insert(id);

    port_.dispatch(WorkspaceCommand::UpsertPerson{folder_.nextCommandID(), personID, trimmedName, trimmedRole, address});
    if (personID) return personID;

    for (const auto& [id, person] : port_.snapshot().people) {
        if (!before.contains(id)) return id;
    }
    // Reached when the dispatch brought no new identifier; the answer is then whoever bears the
    // name, or none.
    return personNamed(port_.snapshot(), trimmedName);
}

std::optional<PersonID> PeopleStore::upsertPersonNamed(std::string_view name, std::string_view role) {
    return upsertPerson(std::nullopt, name, role, std::nullopt);
}

std::optional<PersonID> PeopleStore::upsertPersonWithEmail(std::string_view email) {
    const std::string address = EmailAddress::normalized(email);
    // Input such as "anna", with no @ sign, is turned down before anything is looked up or
    // written.
    if (address.find('@') == std::string::npos) return std::nullopt;
    // The name made from the address takes part in the duplicate search too, so someone already
    // bearing it is returned without being given the address.
    return upsertPerson(std::nullopt, PersonEmailPolicy::displayName(address), "", address);
}

// Unlike in upsertPerson, a match here becomes the target of the write, so an existing person
// receives the new name and role. The arguments are taken by value because the coroutine may still
// need them after its caller has moved on.
Task<std::optional<PersonID>> PeopleStore::updateProfilePerson(std::optional<PersonID> personID, std::string name,
                                                               std::string role, std::optional<std::string> email) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) co_return std::nullopt;
    const std::string trimmedRole = text::trimmed(role);
    const std::optional<std::string> address = PersonEmailPolicy::normalizedEmail(email);

    std::optional<PersonID> meant = personID;
    // Only the address is used to find the person, never the name, so a namesake is not picked as
    // the one to overwrite.
    if (!meant && address) {
        const std::string folded = text::caseFolded(*address);
        meant = firstPerson(port_.snapshot(), [&](const PersonID&, const Person& person) {
            return person.email && text::caseFolded(*person.email) == folded;
        });
    }

    WorkspaceCommand command =
        WorkspaceCommand::UpsertPerson{folder_.nextCommandID(), meant, trimmedName, trimmedRole, address};
    if (!port_.isActiveProjectShared()) {
        port_.dispatch(command);
        if (meant) co_return meant;
        co_return personNamed(port_.snapshot(), trimmedName);
    }
    // The refusal is settled before submitting, so a command kept for the owner is not sent and
    // its message goes to lastError.
    if (auto refusal = access_.ownerOnlyRefusal(command)) {
        port_.setLastError(std::move(refusal));
        co_return std::nullopt;
    }
    const bool landed = co_await port_.submitSharedCommand(command, SharedWriteKind::followUp);
    if (!landed) co_return std::nullopt;
    if (meant) co_return meant;
    // The snapshot is fetched again after the wait, since a reference taken before it could be out
    // of date.
    co_return personNamed(port_.snapshot(), trimmedName);
}

// Acts only on a local project with no people, so once the account's person has been added,
// further calls do nothing. Without a loaded address it does nothing either.
void PeopleStore::ensureCurrentAccountPersonIfNeeded() {
    if (port_.isActiveProjectShared()) return;
    if (!port_.snapshot().people.empty()) return;
    const auto& email = port_.loadedAccountEmail();
    if (!email) return;
    (void)upsertPersonWithEmail(*email);
}

}  // namespace dovede
