#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/projections/sync/StrandedHandBackPresentation.hpp"
#include "core/storage/sharededits/OwedSharedWrite.hpp"

// What becomes of typing owed to a shared project whose binding ended (its workspace
// deleted, the person left it or was removed from it): it can never be sent, so each owed
// write and draft is handed back as refused, with the reason, for the person to copy.
namespace dovede::StrandedSharedWrites {

inline constexpr std::string_view deletedSentence = StrandedHandBackPresentation::deletedSentence;
inline constexpr std::string_view leftSentence = "You left this shared project, so this was not saved.";
inline constexpr std::string_view goneSentence =
    "This shared project is no longer open to you, so this was not saved.";

// The owed typed write as a hand-back refused for `reason` (its identifier left to the
// caller).
SharedEditHandBack handBackOf(const OwedSharedWrite& owed, std::string reason);
// The draft's typing (the touched title and summary, the blocker's what) as a hand-back
// refused for `reason`; none when nothing in it was typed.
std::optional<SharedEditHandBack> handBackOf(const SharedEditDraft& draft, std::string reason);
// The inspector's kept typing for the project (a new task's title, summary and blocker's
// what; each assumption row's title, a new task's or an existing one's) as hand-backs
// refused for `reason`; blank texts give none.
std::vector<SharedEditHandBack> handBacksOf(const KeptInspectorDrafts& drafts, const ProjectID& projectID,
                                            const std::string& reason);

}  // namespace dovede::StrandedSharedWrites
