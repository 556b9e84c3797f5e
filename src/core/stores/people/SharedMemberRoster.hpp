#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"

namespace dovede {

class AccessStore;

// The members of the active shared project under their shown names (TeamMemberDisplayNames),
// in the store's member order, with each name case-folded once for matching. The store
// sorts its members on every ask, while the person fields look names up on every key; so
// the list is kept until the project's members change.
class SharedMemberRoster {
public:
    struct Member {
        PersonID personID;
        std::string name;
        std::string foldedName;
        friend bool operator==(const Member&, const Member&) = default;
    };

    // Reads the members and the active binding through the access rules, which must
    // outlive the roster.
    explicit SharedMemberRoster(const AccessStore& access) : access_(access) {}

    const std::vector<Member>& members() const;
    // The names to suggest (each resolved name once, without the e-mail fallback), and each
    // member's shown name by person, told apart from a member of the same name (her
    // address beside it: `TeamMemberDisplayNames::toldApartName`).
    const std::vector<std::string>& names() const;
    const std::unordered_map<PersonID, std::string>& namesByPerson() const;
    // The member whose name offered with her address (`names`) is the given one; else the
    // one member whose shown name is the same name (`SameName`: letter case, width and the
    // gaps between words aside; never a look-alike). None when several members have it.
    std::optional<PersonID> personNamed(const std::string& name) const;
    // Whether several members have the given name, so that it picks none of them.
    bool namesSeveral(const std::string& name) const;
    // The shown name of the first member, in order, whose name the given one draws as
    // (`ShownName::looksAlike`); none when it draws as no member's.
    std::optional<std::string> lookAlikeOf(const std::string& name) const;
    std::optional<std::string> nameOf(const PersonID& personID) const;
    // Goes up by one each time the list is made again, so a caller can keep what it made
    // from the list.
    std::uint64_t revision() const;

private:
    void refresh() const;

    const AccessStore& access_;
    mutable std::optional<std::vector<SharedWorkspaceMember>> source_;
    mutable std::vector<std::string> matchForms_;
    // The match form of each member's name told apart, empty where no member shares hers.
    mutable std::vector<std::string> labelForms_;
    mutable std::vector<Member> members_;
    mutable std::vector<std::string> names_;
    mutable std::unordered_map<PersonID, std::string> byPerson_;
    mutable std::uint64_t revision_ = 0;
    mutable bool made_ = false;
};

}  // namespace dovede
