#include "core/stores/people/SharedMemberRoster.hpp"

#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// The active project's members as the server listed them, or none for a local project.
const std::vector<SharedWorkspaceMember>* listedMembers(const AccessStore& access) {
    const auto binding = WorkspaceAccessPolicy::activeSharedProjectBinding(access.context());
    if (!binding) return nullptr;
    for (const auto& workspace : access.context().workspaces) {
        if (workspace.id == binding->workspaceID) return &workspace.members;
    }
    return nullptr;
}

}  // namespace

void SharedMemberRoster::refresh() const {
    const auto* listed = listedMembers(access_);
    const bool unchanged = made_ && (listed ? source_ && *source_ == *listed : !source_);
    if (unchanged) return;
    made_ = true;
    source_ = listed ? std::optional(*listed) : std::nullopt;
    members_.clear();
    names_.clear();
    byPerson_.clear();
    for (const auto& member : access_.activeSharedMembers()) {
        if (!member.displayName) continue;
        std::string name = text::trimmed(*member.displayName);
        if (name.empty()) continue;
        byPerson_.emplace(member.personID, name);
        names_.push_back(name);
        std::string folded = text::caseFolded(name);
        members_.push_back(Member{member.personID, std::move(name), std::move(folded)});
    }
    ++revision_;
}

const std::vector<SharedMemberRoster::Member>& SharedMemberRoster::members() const {
    refresh();
    return members_;
}

const std::vector<std::string>& SharedMemberRoster::names() const {
    refresh();
    return names_;
}

const std::unordered_map<PersonID, std::string>& SharedMemberRoster::namesByPerson() const {
    refresh();
    return byPerson_;
}

std::optional<PersonID> SharedMemberRoster::personNamed(const std::string& name) const {
    const std::string wanted = text::caseFolded(text::trimmed(name));
    if (wanted.empty()) return std::nullopt;
    for (const auto& member : members()) {
        if (member.foldedName == wanted) return member.personID;
    }
    return std::nullopt;
}

std::optional<std::string> SharedMemberRoster::nameOf(const PersonID& personID) const {
    for (const auto& member : members()) {
        if (member.personID == personID) return member.name;
    }
    return std::nullopt;
}

std::uint64_t SharedMemberRoster::revision() const {
    refresh();
    return revision_;
}

}  // namespace dovede
