#pragma once

#include <string>
#include <string_view>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportTaskDisposition.hpp"

namespace dovede {

// A status text as it occurs in a file and what a row with it becomes. The text is stored
// trimmed and composed (NFC), letter case kept.
struct GenericStatusMapping {
    std::string sourceValue;
    ImportTaskDisposition disposition;

    GenericStatusMapping(std::string_view sourceValue, ImportTaskDisposition disposition)
        : sourceValue(ImportNormalization::genericIdentity(sourceValue)), disposition(disposition) {}

    friend bool operator==(const GenericStatusMapping&, const GenericStatusMapping&) = default;
};

}  // namespace dovede
