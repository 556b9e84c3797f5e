#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/models/events/WorkspaceEventID.hpp"

namespace dovede {

// Event identifiers held in chunks that never change once shared, read by row. Many
// tables may hold the same chunks: a snapshot keeps the identifiers of its history this
// way, and every list of identifiers made from it reads them in place instead of copying
// them.
class WorkspaceEventIDTable {
public:
    using Row = std::uint32_t;
    using Chunk = std::vector<WorkspaceEventID>;

    WorkspaceEventIDTable() = default;
    // One chunk holding every row.
    explicit WorkspaceEventIDTable(std::shared_ptr<const Chunk> whole)
        : chunks_{std::move(whole)}, shift_(32), mask_(UINT32_MAX) {}
    // Rows spread over chunks of `1 << shift` identifiers each (the last may be shorter).
    WorkspaceEventIDTable(std::vector<std::shared_ptr<const Chunk>> chunks, unsigned shift)
        : chunks_(std::move(chunks)), shift_(shift), mask_((Row{1} << shift) - 1) {}

    const WorkspaceEventID& operator[](Row row) const {
        return (*chunks_[static_cast<std::uint64_t>(row) >> shift_])[row & mask_];
    }

private:
    std::vector<std::shared_ptr<const Chunk>> chunks_;
    unsigned shift_ = 32;
    Row mask_ = UINT32_MAX;
};

}  // namespace dovede
