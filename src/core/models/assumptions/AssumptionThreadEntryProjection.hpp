#pragma once

#include <optional>
#include <string>

#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One event of an assumption's thread, in words.
struct AssumptionThreadEntryProjection {
    // The event's identifier text; for a note, the thread entry's identifier text.
    std::string id;
    std::string title;
    // The start of the text that came with the event (as a row shows it), or a fixed
    // sentence.
    std::string detail;
    // Who acted, or the product name when nobody known did.
    std::string actor;
    Instant occurredAt;
    SignalTone tone = SignalTone::neutral;
    // Said in place of the age while what was typed is not saved yet (the server has not
    // taken it); then the identifier is its command's and `occurredAt` means nothing.
    std::optional<std::string> owedMark;

    friend bool operator==(const AssumptionThreadEntryProjection&, const AssumptionThreadEntryProjection&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(id, title, detail, actor, occurredAt, tone, owedMark).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AssumptionThreadEntryProjection);
