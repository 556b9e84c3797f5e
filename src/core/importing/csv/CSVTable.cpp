/*
 * Answers whether a row is blank and which columns bear a given name, both judged by the import's
 * shared normalization instead of raw text.
 */
#include "core/importing/csv/CSVTable.hpp"

#include <algorithm>

#include "core/importing/ImportNormalization.hpp"

namespace dovede {

bool CSVRow::isBlank() const {
    return std::ranges::all_of(values, [](std::string_view value) { return ImportNormalization::isBlank(value); });
}

std::vector<CSVColumnID> CSVTable::columnsNamed(std::string_view name) const {
    // Normalized once, because each column already carries its header in normalized form.
    const std::string key = ImportNormalization::header(name);
    std::vector<CSVColumnID> found;
    for (const auto& column : columns) {
        if (column.id.normalizedHeader == key) found.push_back(column.id);
    }
    return found;
}

}  // namespace dovede
