#pragma once

#include <cstddef>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpKindOptionProjection.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The heads-up inbox of one account in one project: what waits on the person the account
// was matched to, or the fact that nobody could be matched.
struct HeadsUpInboxProjection {
    struct WaitingOn {
        PersonReferenceProjection viewer;
        WorkspaceViewer::Resolution resolvedBy = WorkspaceViewer::Resolution::firstWorkspacePerson;
        std::vector<HeadsUpItem> items;
        std::vector<HeadsUpKindOptionProjection> kindOptions;
        static constexpr auto members =
            std::tuple{&WaitingOn::viewer, &WaitingOn::resolvedBy, &WaitingOn::items, &WaitingOn::kindOptions};

        friend bool operator==(const WaitingOn&, const WaitingOn&) = default;
        std::size_t hashValue() const {
            return Hasher{}.combineAll(viewer, rawValue(resolvedBy), items, kindOptions).finalize();
        }
    };
    // No person of the project could be taken as the viewer.
    struct ViewerUnresolved {
        friend bool operator==(const ViewerUnresolved&, const ViewerUnresolved&) = default;
        std::size_t hashValue() const { return 0; }
    };
    using Value = std::variant<WaitingOn, ViewerUnresolved>;

    Value value;

    static HeadsUpInboxProjection waitingOn(WaitingOn payload) { return HeadsUpInboxProjection{std::move(payload)}; }
    static HeadsUpInboxProjection viewerUnresolved() { return HeadsUpInboxProjection{ViewerUnresolved{}}; }

    friend bool operator==(const HeadsUpInboxProjection&, const HeadsUpInboxProjection&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::HeadsUpInboxProjection::WaitingOn);
DOVEDE_STD_HASH(dovede::HeadsUpInboxProjection::ViewerUnresolved);

// Defined once the cases are hashable: the case's position, then its payload.
inline std::size_t dovede::HeadsUpInboxProjection::hashValue() const { return Hasher{}.combine(value).finalize(); }

DOVEDE_STD_HASH(dovede::HeadsUpInboxProjection);
