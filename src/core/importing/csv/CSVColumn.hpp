#pragma once

#include <string>

#include "core/importing/csv/CSVColumnID.hpp"

namespace dovede {

// One column of a CSV table: its identity and its header cell exactly as read.
struct CSVColumn {
    CSVColumnID id;
    std::string header;

    friend bool operator==(const CSVColumn&, const CSVColumn&) = default;
};

}  // namespace dovede
