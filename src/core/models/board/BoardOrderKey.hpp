#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What the board's task order compares of one task (see `boardOrderPrecedes`), read once
// per task by callers that sort many tasks rather than at every comparison. It views the
// task's identifier: the task must outlive the key.
struct BoardOrderKey {
    WorkLane lane = WorkLane::backlog;
    bool blockedOnBoard = false;
    Instant updatedAt;
    std::string_view id;
    // Whether the identifier is plain ASCII, read once here: a sort compares each key
    // many times, and two ASCII identifiers compare as bytes.
    bool asciiID = true;
    // The identifier's first 16 bytes, zero-padded, as two big-endian numbers: two keys
    // whose leads differ are ordered as their bytes are without reading the identifiers'
    // texts, which live elsewhere in memory.
    std::array<std::uint64_t, 2> idLead{};

    static BoardOrderKey of(const WorkItem& item, bool blockedOnBoard);

    friend bool operator==(const BoardOrderKey&, const BoardOrderKey&) = default;
};

// The board's task order over keys.
bool boardOrderPrecedes(const BoardOrderKey& lhs, const BoardOrderKey& rhs);

}  // namespace dovede
