/*
 * Prepares team-pressure rows for display by bounding names and grouping people by band.
 */
#include "core/models/momentum/MomentumTeamPressureSummary.hpp"

#include "core/support/text/IsolatedText.hpp"

namespace dovede {

std::string MomentumTeamPressurePersonRow::shownName() const { return IsolatedText::bounded(name); }

std::vector<MomentumPressureBandGroup> MomentumTeamPressureSummary::pressureBandGroups() const {
    std::vector<MomentumPressureBandGroup> groups;
    // This list sets the group order, most pressing first; a band missing from it would drop its
    // people.
    for (const auto band : {MomentumPressureBand::high, MomentumPressureBand::medium, MomentumPressureBand::low,
                            MomentumPressureBand::unknown}) {
        MomentumPressureBandGroup group{band, {}};
        for (const auto& row : personRows) {
            // Rows are copied in their existing order, leaving the summary unchanged.
            if (row.pressureBand == band) group.people.push_back(row);
        }
        if (!group.people.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace dovede
