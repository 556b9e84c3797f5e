/*
 * Builds the notices for hand-backs whose project is not open, in one pass that keeps the reason
 * as the hand-back carries it.
 */
#include "core/projections/sync/StrandedHandBackPresentation.hpp"

#include "core/support/text/IsolatedText.hpp"

namespace dovede::StrandedHandBackPresentation {

std::vector<SharedEditHandBackNotice> notices(const std::vector<SharedEditHandBack>& handBacks,
                                              const std::unordered_set<ProjectID>& openProjects,
                                              const std::unordered_map<ProjectID, std::string>& projectNames) {
    std::vector<SharedEditHandBackNotice> result;
    for (const auto& handBack : handBacks) {
        if (!handBack.projectID || openProjects.contains(*handBack.projectID)) continue;
        const auto name = projectNames.find(*handBack.projectID);
        // An empty name counts as unknown, or the headline would start with a bare colon. The name
        // is isolated so that its characters cannot disturb the reason that follows it.
        std::string headline = name == projectNames.end() || name->second.empty()
                                   ? handBack.message
                                   : IsolatedText::isolated(name->second) + ": " + handBack.message;
        result.push_back(SharedEditHandBackNotice{handBack.id, std::move(headline), handBack.copyableText()});
    }
    return result;
}

}  // namespace dovede::StrandedHandBackPresentation
