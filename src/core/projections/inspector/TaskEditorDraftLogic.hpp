#pragma once

#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/attachments/DraftTaskAttachment.hpp"

namespace dovede::TaskEditorDraftLogic {

// One new draft, with a fresh id, per picked file whose path none of the existing drafts
// holds, in the order picked. The same file picked twice in one go is kept twice.
std::vector<DraftTaskAttachment> newDraftAttachments(const std::vector<std::string>& urls,
                                                     const std::vector<DraftTaskAttachment>& existing);

// The drafts whose title is not blank, in their order; the person's name plays no part.
std::vector<DraftAssumption> nonEmptyAssumptionDrafts(const std::vector<DraftAssumption>& drafts);

bool hasAssumptionDraft(const std::vector<DraftAssumption>& drafts);

}  // namespace dovede::TaskEditorDraftLogic
