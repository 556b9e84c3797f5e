#pragma once

#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// A task a meeting concerns that the viewer can see.
struct MeetingLinkedWork {
    WorkItemID id;
    // As the snapshot holds it, untrimmed.
    SharedText title;

    friend bool operator==(const MeetingLinkedWork&, const MeetingLinkedWork&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, title).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MeetingLinkedWork);
