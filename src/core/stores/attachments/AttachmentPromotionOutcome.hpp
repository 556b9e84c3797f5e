#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"

namespace dovede {

// How far a promotion of local files to the workspace server came: the server's events of
// every append that landed, in order, the sequence after the last of them (the initial one
// when none landed), the records of the promoted files in promotion order, and the
// sentence of the failure that stopped it, if one did. The files after a failure stay local.
struct AttachmentPromotionOutcome {
    std::vector<SharedWorkspaceEventEnvelope> events;
    std::int64_t latestSequence = 0;
    std::vector<TaskAttachment> attachments;
    std::optional<std::string> failure;

    friend bool operator==(const AttachmentPromotionOutcome&, const AttachmentPromotionOutcome&) = default;
};

}  // namespace dovede
