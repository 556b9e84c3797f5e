#pragma once

#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/shell/ThemeColor.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// The state symbol at the end of a linked assumption's row.
struct AssumptionStateIcon {
    std::string symbol;
    ThemeColor color;

    friend bool operator==(const AssumptionStateIcon&, const AssumptionStateIcon&) = default;
};

// What the row of an assumption already linked to the edited task shows: the leader's
// avatar initials, the title, the subtitle (leader and state) and the state symbol. A row
// typed for the task that the server has not taken yet is `owed`: its subtitle says so, it
// opens nothing (there is no assumption yet), and its identifier is its command's.
struct ExistingAssumptionRowContent {
    AssumptionID assumptionID;
    SharedText title;
    std::string bossName;
    std::string initials;
    std::string subtitle;
    std::optional<AssumptionStateIcon> stateIcon;
    bool owed = false;

    friend bool operator==(const ExistingAssumptionRowContent&, const ExistingAssumptionRowContent&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(assumptionID, title, bossName, initials, subtitle,
                        stateIcon ? std::optional<std::string>(stateIcon->symbol) : std::nullopt, owed)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ExistingAssumptionRowContent);
