/*
 * Builds the member lists once and answers every lookup from them. Each public method goes,
 * directly or through members(), to refresh(), which compares the listed members with the copy
 * kept from the last build and rebuilds all the lists together only when they differ. The match
 * forms, label forms and members are parallel: one index means the same member in all three. The
 * lists are mutable caches behind const methods, so even a read can replace their contents.
 */
#include "core/stores/people/SharedMemberRoster.hpp"

#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/text/ShownName.hpp"

namespace dovede {

namespace {

// The active project's members as the server listed them, or none for a local project.
const std::vector<SharedWorkspaceMember>* listedMembers(const AccessStore& access) {
    const auto binding = WorkspaceAccessPolicy::activeSharedProjectBinding(access.context());
    if (!binding) return nullptr;
    for (const auto& workspace : access.context().workspaces) {
        if (workspace.id == binding->workspaceID) return &workspace.members;
    }
    // A binding whose workspace is not in the listing gives the same null as a local project, and
    // the roster is then empty.
    return nullptr;
}

}  // namespace

void SharedMemberRoster::refresh() const {
    const auto* listed = listedMembers(access_);
    // Members are named from their accounts alone: named again only when they differ.
    if (made_ && (listed ? source_ && *source_ == *listed : !source_)) return;
    // Tells "built for no shared project" from "not built yet", since source_ is empty in both
    // cases.
    made_ = true;
    // Kept as a copy by value, so that the next refresh can notice a change to the store's own
    // list.
    source_ = listed ? std::optional(*listed) : std::nullopt;
    members_.clear();
    byPerson_.clear();
    matchForms_.clear();
    labelForms_.clear();
    const auto& ordered = listed ? access_.activeSharedMembers() : std::vector<SharedWorkspaceMember>{};
    auto shown = TeamMemberDisplayNames::displayNames(ordered);
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        std::string folded = AssignedMemberResolution::matchForm(shown[index]);
        matchForms_.push_back(folded);
        const auto apart = TeamMemberDisplayNames::toldApartName(ordered[index], ordered);
        // An empty entry keeps the indexes in step when the told-apart name is missing or equals
        // the shown one.
        labelForms_.push_back(apart && *apart != shown[index] ? AssignedMemberResolution::matchForm(*apart)
                                                              : std::string());
        // Shown beside her assumptions: told apart from a member of the same name.
        byPerson_.emplace(ordered[index].personID,
                          TeamMemberDisplayNames::toldApartName(ordered[index], ordered).value_or(shown[index]));
        // The name and folded form are moved from here, so every other use of them in the loop has
        // to come earlier.
        members_.push_back(Member{ordered[index].personID, std::move(shown[index]), std::move(folded)});
    }
    names_ = TeamMemberDisplayNames::names(ordered);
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
    refresh();
    // The result holds indexes into the parallel lists. With two matches, say 0 and 3, personNamed
    // answers none and namesSeveral answers true.
    const auto named = AssignedMemberResolution::namedMembers(name, labelForms_, matchForms_);
    if (named.size() != 1) return std::nullopt;
    return members_[named.front()].personID;
}

bool SharedMemberRoster::namesSeveral(const std::string& name) const {
    refresh();
    return AssignedMemberResolution::namedMembers(name, labelForms_, matchForms_).size() > 1;
}

std::optional<std::string> SharedMemberRoster::lookAlikeOf(const std::string& name) const {
    for (const auto& member : members()) {
        if (ShownName::looksAlike(member.name, name)) return member.name;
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
    // Refreshed before it is read, so the number belongs to the current members and not to the
    // list of an earlier ask.
    refresh();
    return revision_;
}

}  // namespace dovede
