#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/models/teams/InboundInvitation.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One row of the invitations waiting for the signed-in user: a kind chip, a title, an
// explanatory line and an accept button, made from the invitation it carries.
struct InvitationRow {
    enum class Kind : std::uint8_t { project, company };

    UUID id;
    Kind kind = Kind::project;
    std::string title;
    std::string detail;
    std::string acceptTitle;
    InboundInvitation source;

    static std::string_view chipTitle(Kind kind) { return kind == Kind::project ? "Project" : "Company"; }

    friend bool operator==(const InvitationRow&, const InvitationRow&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(id, static_cast<int>(kind), title, detail, acceptTitle, source).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::InvitationRow);
