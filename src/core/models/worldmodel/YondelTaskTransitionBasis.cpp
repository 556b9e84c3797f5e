/*
 * Decides by basis which pairs of states a recorded task transition may join, using isLive for the
 * broad test and exact states where a basis fixes one end.
 */
#include "core/models/worldmodel/YondelTaskTransitionBasis.hpp"

namespace dovede {

bool isLegalFactTransition(YondelTaskTransitionBasis basis, YondelSourceTaskState from, YondelSourceTaskState to) {
    using S = YondelSourceTaskState;
    switch (basis) {
        case YondelTaskTransitionBasis::create: return from == S::absent && isLive(to);
        // These may also end in needsDecision: itemMoved from waiting to needsDecision passes,
        // while waiting to waiting fails.
        case YondelTaskTransitionBasis::detailsUpdated:
        case YondelTaskTransitionBasis::itemMoved:
        case YondelTaskTransitionBasis::blockerCleared: return isLive(from) && isLive(to) && from != to;
        case YondelTaskTransitionBasis::decisionRequested:
            return isLive(from) && from != S::needsDecision && to == S::needsDecision;
        case YondelTaskTransitionBasis::deletion: return isLive(from) && to == S::deleted;
        case YondelTaskTransitionBasis::restore: return from == S::deleted && isLive(to);
    }
    // Reached only when basis holds no named enumerator.
    return false;
}

}  // namespace dovede
