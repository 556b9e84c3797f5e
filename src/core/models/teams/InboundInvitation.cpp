/*
 * Sorts its own copy of the invitations and hands that back.
 */
#include "core/models/teams/InboundInvitation.hpp"

#include <algorithm>

namespace dovede {

std::vector<InboundInvitation> InboundInvitation::sortedByUrgency(std::vector<InboundInvitation> invitations) {
    std::stable_sort(invitations.begin(), invitations.end(),
                     [](const InboundInvitation& lhs, const InboundInvitation& rhs) {
                         // The identifier is compared only when expiries tie, which keeps the
                         // ordering consistent, as stable_sort requires.
                         if (lhs.expiresAt() != rhs.expiresAt()) return lhs.expiresAt() < rhs.expiresAt();
                         return lhs.id().uuidString() < rhs.id().uuidString();
                     });
    return invitations;
}

}  // namespace dovede
