#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

struct WorkspaceSnapshot;

// How the viewer was found. Reachable as WorkspaceViewer::Resolution.
enum class WorkspaceViewerResolution : std::uint8_t {
    // The account's member record names the person.
    accountMember,
    // A person's e-mail address equals the account's.
    accountEmailPerson,
    // A person's name equals the local part of the account's e-mail address.
    accountNamePerson,
    // The persona of the sample workspace is present.
    sampleFallbackPerson,
    // The first person of the project in people order.
    firstWorkspacePerson,
};

template <>
struct EnumTraits<WorkspaceViewerResolution> {
    static constexpr std::string_view typeName = "Resolution";
    static constexpr std::array cases{
        EnumCase<WorkspaceViewerResolution>{WorkspaceViewerResolution::accountMember, "accountMember"},
        EnumCase<WorkspaceViewerResolution>{WorkspaceViewerResolution::accountEmailPerson, "accountEmailPerson"},
        EnumCase<WorkspaceViewerResolution>{WorkspaceViewerResolution::accountNamePerson, "accountNamePerson"},
        EnumCase<WorkspaceViewerResolution>{WorkspaceViewerResolution::sampleFallbackPerson, "sampleFallbackPerson"},
        EnumCase<WorkspaceViewerResolution>{WorkspaceViewerResolution::firstWorkspacePerson, "firstWorkspacePerson"},
    };
};

// A viewer grounded in the account (its member record or its e-mail address), rather
// than inferred by name or by fallback.
constexpr bool isAccountGrounded(WorkspaceViewerResolution resolution) {
    return resolution == WorkspaceViewerResolution::accountMember ||
           resolution == WorkspaceViewerResolution::accountEmailPerson;
}

// Which person of the project's roster is at the screen. Pure: the snapshot, what is
// known of the account and the user's locale (for ordering names) are all arguments.
namespace WorkspaceViewer {

using Resolution = WorkspaceViewerResolution;

struct AccountContext {
    // The person identifier of the account's member record in the active shared project.
    std::optional<PersonID> rosterPersonID;
    // Used as given: neither trimmed nor case folded here.
    std::optional<std::string> email;

    static AccountContext noAccount() { return AccountContext{}; }

    friend bool operator==(const AccountContext&, const AccountContext&) = default;
};

struct Resolved {
    PersonID personID;
    // Absent only for a member record whose identifier names no person of the snapshot.
    std::optional<Person> person;
    Resolution resolution = Resolution::firstWorkspacePerson;

    friend bool operator==(const Resolved&, const Resolved&) = default;
};

// The persona the sample workspace seeds.
inline const PersonID& sampleFallbackPersonID() {
    static const PersonID id{"person.orrin"};
    return id;
}

// The snapshot's people by name under the locale's case-insensitive collation (an ICU
// locale identifier such as "en_US"), then by identifier text.
std::vector<Person> orderedPeople(const WorkspaceSnapshot& snapshot, const std::string& localeIdentifier);

// The first person in people order whose e-mail address equals `email` ignoring case;
// nothing for an absent or empty e-mail.
std::optional<Person> personMatching(const std::optional<std::string>& email, const std::vector<Person>& orderedPeople);

// The first person in people order whose name equals the e-mail's local part ignoring
// case; nothing for an absent or empty e-mail.
std::optional<Person> personNamedLike(const std::optional<std::string>& email,
                                      const std::vector<Person>& orderedPeople);

// The viewer: the member record, else the e-mail match, else the name-like match, else
// the sample persona, else the first person. Absent only without a member record and
// without people.
std::optional<Resolved> resolve(const WorkspaceSnapshot& snapshot, const AccountContext& account,
                                const std::string& localeIdentifier);

inline std::optional<Resolved> resolve(const WorkspaceSnapshot& snapshot, const std::string& localeIdentifier) {
    return resolve(snapshot, AccountContext::noAccount(), localeIdentifier);
}

}  // namespace WorkspaceViewer

}  // namespace dovede
