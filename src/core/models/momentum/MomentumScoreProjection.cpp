/*
 * Words the score for a chip; with 5 active and 6 blocked, the floored count gives "0 of 5 tasks".
 */
#include "core/models/momentum/MomentumScoreProjection.hpp"

namespace dovede {

std::string MomentumScoreProjection::chipSummary() const {
    return std::to_string(percentage) + "% active \u00B7 " + std::to_string(unblockedTaskCount()) + " of " +
           std::to_string(activeTaskCount) + " tasks";
}

}  // namespace dovede
