#pragma once

#include <cstdint>
#include <string_view>

#include "core/importing/csv/CSVColumnID.hpp"
#include "core/importing/csv/CSVValues.hpp"

namespace dovede {

// One data record: its logical record number (the header is record 1) and one value per
// column, each exactly as read (quotes removed, nothing trimmed).
struct CSVRow {
    std::int64_t logicalRecord = 0;
    CSVValues values;

    // The value at the column's position; empty when the position is outside the row.
    std::string_view operator[](const CSVColumnID& column) const { return at(column.sourceIndex); }
    std::string_view at(std::int64_t sourceIndex) const {
        if (sourceIndex < 0 || static_cast<std::size_t>(sourceIndex) >= values.size()) return {};
        return values[static_cast<std::size_t>(sourceIndex)];
    }
    // Every value is blank (a row without values is blank).
    bool isBlank() const;

    friend bool operator==(const CSVRow&, const CSVRow&) = default;
};

}  // namespace dovede
