#pragma once

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Accounts that a workspace's server events named after its member listing was read. That
// listing cannot tell whether they left or simply joined since, so they count as members
// until a listing read after those events settles it.
struct UnlistedWorkspaceMembers {
    std::unordered_map<UUID, std::unordered_set<UUID>> byWorkspace;

    friend bool operator==(const UnlistedWorkspaceMembers&, const UnlistedWorkspaceMembers&) = default;

    bool empty() const { return byWorkspace.empty(); }

    bool contains(const UUID& workspaceID, const UUID& userID) const {
        const auto found = byWorkspace.find(workspaceID);
        return found != byWorkspace.end() && found->second.contains(userID);
    }

    const std::unordered_set<UUID>* of(const UUID& workspaceID) const {
        const auto found = byWorkspace.find(workspaceID);
        return found == byWorkspace.end() ? nullptr : &found->second;
    }

    // Notes every actor the listed workspace neither names as a member nor as its owner;
    // answers whether one was new. A workspace the listing lacks notes everyone.
    bool note(const UUID& workspaceID, const std::vector<SharedWorkspace>& listing, const std::vector<UUID>& actors) {
        const SharedWorkspace* listed = nullptr;
        for (const auto& workspace : listing) {
            if (workspace.id == workspaceID) listed = &workspace;
        }
        bool added = false;
        for (const auto& actor : actors) {
            if (listed && (listed->ownerUserID == actor || names(*listed, actor))) continue;
            added = byWorkspace[workspaceID].insert(actor).second || added;
        }
        return added;
    }

    // Forgets what a listing read after `settled` was noted has answered: whoever it left
    // out has left. Answers whether anything was forgotten.
    bool settle(const UnlistedWorkspaceMembers& settled) {
        bool forgot = false;
        for (const auto& [workspaceID, users] : settled.byWorkspace) {
            const auto found = byWorkspace.find(workspaceID);
            if (found == byWorkspace.end()) continue;
            for (const auto& user : users) forgot = found->second.erase(user) > 0 || forgot;
            if (found->second.empty()) byWorkspace.erase(found);
        }
        return forgot;
    }

    // Forgets the accounts a listing names, whenever it was read, and the workspaces it no
    // longer holds. Answers whether anything was forgotten.
    bool dropListed(const std::vector<SharedWorkspace>& listing) {
        bool forgot = false;
        for (auto entry = byWorkspace.begin(); entry != byWorkspace.end();) {
            const auto listed = std::find_if(listing.begin(), listing.end(),
                                             [&](const SharedWorkspace& each) { return each.id == entry->first; });
            if (listed != listing.end()) {
                forgot = std::erase_if(entry->second, [&](const UUID& user) {
                             return listed->ownerUserID == user || names(*listed, user);
                         }) > 0 || forgot;
            }
            if (listed == listing.end() || entry->second.empty()) {
                forgot = true;
                entry = byWorkspace.erase(entry);
            } else {
                ++entry;
            }
        }
        return forgot;
    }

private:
    static bool names(const SharedWorkspace& workspace, const UUID& userID) {
        for (const auto& member : workspace.members) {
            if (member.userID == userID) return true;
        }
        return false;
    }
};

}  // namespace dovede
