#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/models/agents/reports/AgentMention.hpp"
#include "core/models/blockers/BlockerEpisodeID.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// What holds one work item back. A snapshot keeps at most one per work item.
struct Blocker {
    BlockerKind kind = BlockerKind::dependency;
    // Normally made by composedReason. Shared with the cards that explain themselves by it.
    SharedText reason;
    // The person the work item waits on.
    std::optional<PersonID> ownerID;
    std::optional<Instant> waitingSince;
    // The blocked item's title and summary, copied (trimmed) when the blocker was recorded.
    std::string title;
    std::string snippet;
    // The continuous stretch of being blocked this blocker belongs to, as the reducer
    // assigns it, and when that stretch opened.
    std::optional<BlockerEpisodeID> episodeID;
    std::optional<Instant> episodeOpenedAt;
    // Absent on records written before the lifecycle rules were versioned.
    std::optional<std::int64_t> lifecycleSchemaVersion;
    std::optional<std::vector<AgentMention>> mentions;
    static constexpr auto members = std::tuple{
        &Blocker::kind, &Blocker::reason, &Blocker::ownerID, &Blocker::waitingSince, &Blocker::title,
        &Blocker::snippet, &Blocker::episodeID, &Blocker::episodeOpenedAt, &Blocker::lifecycleSchemaVersion,
        &Blocker::mentions};

    // The stored reason, untrimmed, unless it is blank or only repeats `text` (the agents
    // board passes the item's title, so a reason that merely restates it is not shown).
    // The reason is shared, never copied, and compared whole only when its length could
    // match.
    std::optional<SharedText> reasonBeyond(std::string_view text) const;

    friend bool operator==(const Blocker&, const Blocker&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Blocker);
