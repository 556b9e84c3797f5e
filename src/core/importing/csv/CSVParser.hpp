#pragma once

#include <expected>
#include <string_view>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"

// The one CSV reader of the import: the bytes of a file become a table or exactly one
// failure, never anything partial. Cells are text: nothing in them is evaluated.
namespace dovede::CSVParser {

// The cancel test is asked at the start, before every 65,536-byte chunk of the NUL scan,
// after the byte-order mark, at least every 4,096 characters of both text walks, after
// every record and before every row is built.
std::expected<CSVTable, CSVParseFailure> parse(std::string_view bytes, const ImportCancelTest& shouldCancel);
// Never `cancelled`.
std::expected<CSVTable, CSVParseFailure> parse(std::string_view bytes);

}  // namespace dovede::CSVParser
