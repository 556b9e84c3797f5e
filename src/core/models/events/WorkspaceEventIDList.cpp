/*
 * Keeps a list of event identifiers as row numbers into a shared, immutable table. Equality and
 * hashing follow the identifiers, not the storage.
 */
#include "core/models/events/WorkspaceEventIDList.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace dovede {

WorkspaceEventIDList::WorkspaceEventIDList(std::vector<WorkspaceEventID> ids) : rows_(ids.size()) {
    // Numbers the rows in order: three identifiers give 0, 1, 2. The count was taken before the
    // vector is moved away below.
    std::iota(rows_.begin(), rows_.end(), Row{0});
    table_ = std::make_shared<const WorkspaceEventIDTable>(std::make_shared<const Table>(std::move(ids)));
}

WorkspaceEventIDList::WorkspaceEventIDList(std::shared_ptr<const Table> table, std::vector<Row> rows)
    : table_(std::make_shared<const WorkspaceEventIDTable>(std::move(table))), rows_(std::move(rows)) {}

WorkspaceEventIDList::WorkspaceEventIDList(std::shared_ptr<const WorkspaceEventIDTable> table, std::vector<Row> rows)
    : table_(std::move(table)), rows_(std::move(rows)) {}

bool operator==(const WorkspaceEventIDList& lhs, const WorkspaceEventIDList& rhs) {
    // Shortcut for lists on the same table; different tables or rows can still spell equal
    // identifiers, so a mismatch falls through to the full comparison.
    if (lhs.table_ == rhs.table_ && lhs.rows_ == rhs.rows_) return true;
    return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
}

bool operator==(const WorkspaceEventIDList& lhs, const std::vector<WorkspaceEventID>& rhs) {
    return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
}

// Leaves out table and rows, since equal lists may differ in both.
std::size_t WorkspaceEventIDList::hashValue() const {
    Hasher hasher;
    hasher.combine(size());
    for (const auto& id : *this) hasher.combine(id);
    return hasher.finalize();
}

}  // namespace dovede
