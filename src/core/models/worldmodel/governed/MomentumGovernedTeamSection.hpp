#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamMemberRow.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamSummary.hpp"

namespace dovede {

// The content of the team-pressure section: the server's members and summary, each only
// when its view is exposed, with the availability of each view; or nothing and why.
struct MomentumGovernedTeamSection {
    struct Governed {
        std::optional<std::vector<DovedeMomentumTeamMemberRow>> members;
        std::optional<DovedeMomentumTeamSummary> summary;
        MomentumWorldModelAvailability membersAvailability = MomentumWorldModelAvailability::notApplicable;
        MomentumWorldModelAvailability summaryAvailability = MomentumWorldModelAvailability::notApplicable;
        friend bool operator==(const Governed&, const Governed&) = default;
    };
    struct Unavailable {
        MomentumWorldModelAvailability availability = MomentumWorldModelAvailability::notApplicable;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Value = std::variant<Governed, Unavailable>;

    Value value = Unavailable{};

    friend bool operator==(const MomentumGovernedTeamSection&, const MomentumGovernedTeamSection&) = default;
};

}  // namespace dovede
