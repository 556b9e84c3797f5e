#include "core/projections/sync/SharedEditHandBackPresentation.hpp"

#include "core/models/workspace/WorkspaceSnapshot.hpp"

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
        result.push_back(notice(handBack, item == snapshot.workItems.end()
                                              ? std::nullopt
                                              : std::optional<std::string>(item->second.title)));
    }
    return result;
}

}  // namespace dovede::SharedEditHandBackPresentation
