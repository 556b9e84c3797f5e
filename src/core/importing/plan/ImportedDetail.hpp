#pragma once

#include <string>

#include "core/importing/ImportNormalization.hpp"

namespace dovede {

// One labelled extra value taken from the source (an identifier, a link, a kept column),
// which summary composition appends to the task's summary.
struct ImportedDetail {
    std::string label;
    std::string value;

    friend bool operator==(const ImportedDetail& a, const ImportedDetail& b) {
        return ImportNormalization::canonicallyEqual(a.label, b.label) &&
               ImportNormalization::canonicallyEqual(a.value, b.value);
    }
};

}  // namespace dovede
