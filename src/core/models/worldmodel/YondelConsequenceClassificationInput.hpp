#pragma once

#include <optional>
#include <string>

#include "core/models/worldmodel/YondelCanonicalUUID.hpp"
#include "core/models/worldmodel/YondelConsequenceClassificationEvent.hpp"
#include "core/models/worldmodel/YondelConsequenceEndReason.hpp"
#include "core/models/worldmodel/YondelConsequencePolicyVersion.hpp"

namespace dovede {

// A task's consequence classification asserted or ended. `actorAuthenticated` and
// `matchesActiveEpisode` are set by the caller from what it verified; the end reason is
// present exactly for an end.
struct YondelConsequenceClassificationInput {
    std::string inputKind = "consequence_classification";
    YondelConsequenceClassificationEvent eventKind = YondelConsequenceClassificationEvent::assertion;
    YondelCanonicalUUID taskID;
    YondelCanonicalUUID classificationEpisodeID;
    bool actorAuthenticated = false;
    YondelConsequencePolicyVersion classificationPolicyVersion;
    bool matchesActiveEpisode = false;
    std::optional<YondelConsequenceEndReason> endReason;

    friend bool operator==(const YondelConsequenceClassificationInput&,
                           const YondelConsequenceClassificationInput&) = default;
};

}  // namespace dovede
