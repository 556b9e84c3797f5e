#pragma once

#include <string_view>
#include <vector>

#include "core/importing/csv/CSVColumn.hpp"
#include "core/importing/csv/CSVDelimiter.hpp"
#include "core/importing/csv/CSVRow.hpp"

namespace dovede {

// A parsed CSV file: at least one column, the column at position i has source index i,
// every row as wide as the header, the row at position k is record k + 2.
struct CSVTable {
    CSVDelimiter delimiter = CSVDelimiter::comma;
    std::vector<CSVColumn> columns;
    std::vector<CSVRow> rows;

    // Every column whose normalized header equals the name's, in column order.
    std::vector<CSVColumnID> columnsNamed(std::string_view name) const;

    friend bool operator==(const CSVTable&, const CSVTable&) = default;
};

}  // namespace dovede
