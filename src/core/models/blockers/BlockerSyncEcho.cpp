/*
 * Tells an arriving blocker that only echoes the editor's own save from one that brings news.
 * Saved reasons and owners are noted first, and arrivals are then compared with those notes. The
 * comparison also updates the notes, so asking twice about one arrival can give two different
 * answers.
 */
#include "core/models/blockers/BlockerSyncEcho.hpp"

#include <algorithm>

namespace dovede {

void BlockerSyncEcho::recordPersisted(const std::optional<std::string>& reason, const std::optional<PersonID>& ownerID,
                                      const WorkItemID& itemID) {
    if (reasonItemID != itemID) {
        reasonItemID = itemID;
        pendingReasons.clear();
    }
    // Absent is kept as empty text, as syncedWhat reads it, so that the two can match.
    pendingReasons.push_back(reason.value_or(std::string{}));
    if (pendingReasons.size() > pendingReasonLimit) {
        pendingReasons.erase(pendingReasons.begin(),
                             pendingReasons.begin() + static_cast<std::ptrdiff_t>(pendingReasons.size() - pendingReasonLimit));
    }
    ownerRecord_ = OwnerRecord{itemID, ownerID};
}

std::optional<std::string> BlockerSyncEcho::syncedWhat(std::optional<BlockerKind> kind,
                                                       const std::optional<std::string>& reason,
                                                       const WorkItemID& itemID) {
    if (!kind || !takesWhat(*kind)) return std::string{};
    const std::string arriving = reason.value_or(std::string{});
    if (reasonItemID == itemID) {
        auto match = std::find(pendingReasons.begin(), pendingReasons.end(), arriving);
        if (match != pendingReasons.end()) {
            // Saves older than the echoed one can no longer arrive after it.
            pendingReasons.erase(pendingReasons.begin(), match + 1);
            return std::nullopt;
        }
    }
    reasonItemID = itemID;
    // A blank what is stored as the title, so a bare title maps back to an empty field.
    if (arriving == title(*kind)) return std::string{};
    return arriving;
}

bool BlockerSyncEcho::shouldAdoptOwner(const std::optional<PersonID>& ownerID, const WorkItemID& itemID) {
    OwnerRecord arriving{itemID, ownerID};
    if (ownerRecord_ == arriving) return false;
    ownerRecord_ = std::move(arriving);
    return true;
}

}  // namespace dovede
