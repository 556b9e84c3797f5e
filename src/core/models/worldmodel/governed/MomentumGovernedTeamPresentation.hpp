#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/worldmodel/governed/MomentumGovernedBandGroup.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPersonPresentation.hpp"

namespace dovede {

// The governed team-pressure card: its people grouped by band, the summary's lines and the
// notices of each half; or one notice saying why it cannot be shown.
struct MomentumGovernedTeamPresentation {
    struct Governed {
        std::vector<MomentumGovernedPersonPresentation> people;
        std::vector<MomentumGovernedBandGroup> bandGroups;
        std::vector<std::string> summaryLabels;
        std::optional<MomentumGovernedNotice> membersNotice;
        std::optional<MomentumGovernedNotice> summaryNotice;
        std::optional<MomentumGovernedNotice> emptyNotice;
        friend bool operator==(const Governed&, const Governed&) = default;
    };
    struct Unavailable {
        MomentumGovernedNotice notice;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Value = std::variant<Governed, Unavailable>;

    Value value = Unavailable{};

    friend bool operator==(const MomentumGovernedTeamPresentation&,
                           const MomentumGovernedTeamPresentation&) = default;
};

}  // namespace dovede
