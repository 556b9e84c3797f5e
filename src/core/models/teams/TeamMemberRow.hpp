#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One row of a team card's roster, with what the viewer may do on it.
struct TeamMemberRow {
    // The membership.
    UUID id;
    UUID userID;
    // The display name when it holds more than spaces and tabs (untrimmed), else the e-mail.
    std::string label;
    bool isOwner = false;
    // A viewer is known and this is the viewer's own membership.
    bool isViewer = false;
    // A plain member may always be promoted; an owner demoted only while another owner remains.
    bool mayDemote = false;
    // The viewer owns the team: the same on every row of one team.
    bool viewerMayManage = false;
    static constexpr auto members =
        std::tuple{&TeamMemberRow::id,      &TeamMemberRow::userID,   &TeamMemberRow::label,
                   &TeamMemberRow::isOwner, &TeamMemberRow::isViewer, &TeamMemberRow::mayDemote,
                   &TeamMemberRow::viewerMayManage};

    std::string displayLabel() const { return isViewer ? label + " (you)" : label; }
    std::optional<std::string> soleOwnerNotice() const {
        if (viewerMayManage && isOwner && !mayDemote) {
            return "Sole owner. Someone else must be promoted before this can change.";
        }
        return std::nullopt;
    }

    friend bool operator==(const TeamMemberRow&, const TeamMemberRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TeamMemberRow);
