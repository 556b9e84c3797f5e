/*
 * Turns the resolved viewer into one of three outcomes for a save: write an existing person, mint
 * a new one, or refuse. accountGroundedViewer has to run first, since target does not look at how
 * the viewer was resolved and would write to whichever person it is handed.
 */
#include "core/projections/settings/ProfileWriteTargetResolver.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::ProfileWriteTargetResolver {

std::optional<WorkspaceViewer::Resolved> accountGroundedViewer(const std::optional<WorkspaceViewer::Resolved>& viewer) {
    if (!viewer) return std::nullopt;
    if (viewer->resolution == WorkspaceViewer::Resolution::accountMember ||
        viewer->resolution == WorkspaceViewer::Resolution::accountEmailPerson) {
        return viewer;
    }
    return std::nullopt;
}

ProfileWriteTarget target(const std::optional<WorkspaceViewer::Resolved>& accountGroundedViewer,
                          const std::optional<std::string>& sessionEmail) {
    std::optional<std::string> email;
    if (sessionEmail) {
        std::string trimmed = text::trimmed(*sessionEmail);
        if (!trimmed.empty()) email = std::move(trimmed);
    }
    if (!accountGroundedViewer) return ProfileWriteTarget::mint(std::move(email));
    // Minting is kept for the case of no viewer at all; a viewer that lacks a person is refused.
    if (!accountGroundedViewer->person) return ProfileWriteTarget::refuse();
    const Person& person = *accountGroundedViewer->person;
    return ProfileWriteTarget::write(person.id, person.role, person.email ? person.email : email);
}

}  // namespace dovede::ProfileWriteTargetResolver
