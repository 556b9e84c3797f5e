#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The owner's request to reopen a done agent task: set it back in progress, with an
// optional reason.
struct AgentReopenRequest {
    static constexpr std::string_view protocolVersion = "dovede.agent_task.v1";
    // The most Unicode scalars a note may hold.
    static constexpr std::size_t noteLimit = 2000;

    // The longest start of the text within the note limit, cut between whole characters.
    // The note field applies it to every edit.
    static std::string limited(std::string_view text);
    // The note to send for what the owner typed: line breaks made line feeds, cut to the
    // limit, other control characters made spaces; none when nothing meaningful is left.
    // The text is not trimmed.
    static std::optional<std::string> note(std::string_view typed);

    UUID commandID;
    std::string taskID;
    std::string expectedRevision;
    std::optional<std::string> reason;

    friend bool operator==(const AgentReopenRequest&, const AgentReopenRequest&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(commandID, taskID, expectedRevision, reason).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReopenRequest);
