#pragma once

#include <variant>

#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/session/ImportFileReadFailure.hpp"

namespace dovede {

// Why the chosen files could not become a draft: reading them, or parsing the CSV.
struct ImportPreparationFailure {
    std::variant<ImportFileReadFailure, CSVParseFailure> value;

    static ImportPreparationFailure fileRead(ImportFileReadFailure failure) { return {std::move(failure)}; }
    static ImportPreparationFailure csv(CSVParseFailure failure) { return {std::move(failure)}; }

    friend bool operator==(const ImportPreparationFailure&, const ImportPreparationFailure&) = default;
};

}  // namespace dovede
