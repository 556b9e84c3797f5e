#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How far the upload of one attachment of a task has come.
struct AttachmentUploadProgress {
    std::string filename;
    std::string status;
    double fraction = 0;

    // The fraction read within 0…1: at or below 0 (or not a number) is 0, above 1 is 1.
    double clampedFraction() const {
        if (!(fraction > 0)) return 0;
        return fraction > 1 ? 1 : fraction;
    }
    // The percentage shown beside the bar: the clamped fraction in hundredths, halves
    // rounded away from zero, and "%".
    std::string percentText() const {
        return std::to_string(static_cast<int>(clampedFraction() * 100 + 0.5)) + "%";
    }

    friend bool operator==(const AttachmentUploadProgress&, const AttachmentUploadProgress&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(filename, status, fraction).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentUploadProgress);
