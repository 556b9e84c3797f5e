/*
 * Turns shared edits that could not be saved into the notices a screen shows, each with a headline
 * and the person's text to copy. `notices` picks by project, looks up the task's title and changes
 * the reason for a restored project; `varidEzNotices` and `workSurfaceNotices` both run through
 * it. The first adds the thread offer and leaves the choice of hand-backs to its caller, while the
 * second drops Varid Ez's own before the call. Nothing is kept between calls.
 */
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"

#include <algorithm>


#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/projections/sync/StrandedHandBackPresentation.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::SharedEditHandBackPresentation {

std::string headline(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle) {
    if (!taskTitle) return handBack.message;
    return *taskTitle + ": " + handBack.message;
}

SharedEditHandBackNotice notice(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle) {
    return SharedEditHandBackNotice{handBack.id, headline(handBack, taskTitle), handBack.copyableText()};
}

std::vector<SharedEditHandBackNotice> notices(const std::vector<SharedEditHandBack>& handBacks,
                                              const ProjectID& activeProjectID, const WorkspaceSnapshot& snapshot) {
    std::vector<SharedEditHandBackNotice> result;
    result.reserve(handBacks.size());
    for (const auto& handBack : handBacks) {
        if (handBack.projectID && *handBack.projectID != activeProjectID) continue;
        const auto item = snapshot.workItems.find(handBack.itemID);
        // A task that is gone from the snapshot costs the notice its title, not its place: the
        // hand-back is still listed, so its text can still be copied.
        const std::optional<std::string> taskTitle =
            item == snapshot.workItems.end() ? std::nullopt : std::optional<std::string>(item->second.title);
        // Handed back when its project was deleted, shown here once that project is open
        // again: it was restored since, and the reason says so.
        if (handBack.projectID && handBack.message == StrandedHandBackPresentation::deletedSentence) {
            // The caller's list is read-only, so the new reason goes on a copy, which keeps the
            // same id. The test above compares the whole sentence, so a hand-back with any other
            // message keeps it as it stands.
            SharedEditHandBack restored = handBack;
            restored.message = std::string(StrandedHandBackPresentation::restoredSentence);
            result.push_back(notice(restored, taskTitle));
            continue;
        }
        result.push_back(notice(handBack, taskTitle));
    }
    return result;
}

bool belongsToVaridEz(const SharedEditHandBack& handBack) {
    // A hand-back with no command counts as not typed in Varid Ez, so `workSurfaceNotices` keeps
    // it.
    return handBack.command && SharedTypedWrite::assumptionID(*handBack.command).has_value();
}

std::vector<SharedEditHandBackNotice> varidEzNotices(const std::vector<SharedEditHandBack>& handBacks,
                                                     const ProjectID& activeProjectID,
                                                     const WorkspaceSnapshot& snapshot) {
    auto result = notices(handBacks, activeProjectID, snapshot);
    for (auto& notice : result) {
        // `notices` may have skipped entries, so positions in the two lists need not agree and the
        // source is found again by its id.
        const auto handBack = std::ranges::find(handBacks, notice.handBackID, &SharedEditHandBack::id);
        if (handBack == handBacks.end() || !handBack->command) continue;
        const auto assumptionID = SharedTypedWrite::assumptionID(*handBack->command);
        const auto typed = SharedTypedWrite::typed(*handBack->command);
        // Each optional is tested before it is read, so the order matters. A comment of spaces
        // alone gets no offer, even when its assumption is on the board.
        notice.offersThread = assumptionID && snapshot.assumptions.contains(*assumptionID) && typed &&
                              !text::isBlank(typed->text);
    }
    return result;
}

std::vector<SharedEditHandBackNotice> workSurfaceNotices(const std::vector<SharedEditHandBack>& handBacks,
                                                         const ProjectID& activeProjectID,
                                                         const WorkspaceSnapshot& snapshot) {
    std::vector<SharedEditHandBack> told;
    for (const auto& handBack : handBacks) {
        if (!belongsToVaridEz(handBack)) told.push_back(handBack);
    }
    return notices(told, activeProjectID, snapshot);
}

}  // namespace dovede::SharedEditHandBackPresentation
