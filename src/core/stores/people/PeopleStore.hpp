#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/people/PersonID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AccessStore;
class AccountDataFolder;
class WorkspaceKernelPort;

// The people of the active project: adding a person, or recognising one who already exists
// by e-mail address or name instead of adding a duplicate; updating the profile's person;
// and the signed-in account's own person in a project that has nobody yet. Reached from the
// workspace store as `store.people()`; it lives and dies with that store.
//
// It holds no state of its own: the people are the snapshot's, and what it changes (the
// snapshot, `lastError`) is the store's, written through the store's one dispatch road and
// told through the store's notifications.
class PeopleStore final : public FeatureStore {
public:
    explicit PeopleStore(WorkspaceKernelPort& port, const AccessStore& access, const AccountDataFolder& folder) : port_(port), access_(access), folder_(folder) {}
    PeopleStore(const PeopleStore&) = delete;
    PeopleStore& operator=(const PeopleStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // Records the person (a new one when `personID` is none) with the name and role trimmed
    // and the address normalised; answers the person meant. Another person with the same
    // address, or else the same name regardless of case, is answered instead of adding a
    // duplicate. None for a blank name or a refused command.
    std::optional<PersonID> upsertPerson(const std::optional<PersonID>& personID, std::string_view name,
                                         std::string_view role, const std::optional<std::string>& email);
    std::optional<PersonID> upsertPersonNamed(std::string_view name, std::string_view role);
    // A person named after the address; none for text without an "@".
    std::optional<PersonID> upsertPersonWithEmail(std::string_view email);
    // The profile's person: the given one, else the person with the address; on a shared
    // project the change is the owner's to make and is sent as a shared write. Answers the
    // person once recorded; none for a blank name, a refusal or a write that did not land.
    Task<std::optional<PersonID>> updateProfilePerson(std::optional<PersonID> personID, std::string name,
                                                      std::string role, std::optional<std::string> email);
    // A local project without people gets the signed-in account's person.
    void ensureCurrentAccountPersonIfNeeded();

private:
    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    const AccountDataFolder& folder_;
};

}  // namespace dovede
