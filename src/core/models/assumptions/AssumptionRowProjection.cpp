/*
 * Copies or derives every part of the row at the time of the call, so a row must be made again
 * once the assumption or the snapshot changes.
 */
#include "core/models/assumptions/AssumptionRowProjection.hpp"

namespace dovede {

AssumptionRowProjection AssumptionRowProjection::make(const Assumption& assumption,
                                                      const WorkspaceSnapshot& snapshot) {
    AssumptionRowProjection row;
    row.id = assumption.id;
    row.title = assumption.title;
    for (const auto& personID : assumption.affectedPersonIDs) {
        const auto found = snapshot.people.find(personID);
        // An identifier the snapshot lacks is passed over; if none is found, person stays empty.
        if (found == snapshot.people.end()) continue;
        row.person = PersonReferenceProjection::of(found->second);
        break;
    }
    row.state = assumption.state.title();
    row.effect = assumption.state.taskEffect();
    return row;
}

}  // namespace dovede
