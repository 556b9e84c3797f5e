/*
 * Describes a failed read as exactly one of six cases held in a variant, three of which carry a
 * limit, and gives each case a factory function so that callers need not spell out the nested
 * type.
 */
#pragma once

#include <cstdint>
#include <variant>

namespace dovede {

// Why the chosen files could not be read. The limits carried are the configured ones.
struct ImportFileReadFailure {
    struct TooManyFiles {
        std::int64_t limit = 0;
        friend bool operator==(const TooManyFiles&, const TooManyFiles&) = default;
    };
    struct FileTooLarge {
        std::int64_t limit = 0;
        friend bool operator==(const FileTooLarge&, const FileTooLarge&) = default;
    };
    struct BatchTooLarge {
        std::int64_t limit = 0;
        friend bool operator==(const BatchTooLarge&, const BatchTooLarge&) = default;
    };
    struct AccessDenied {
        // With no fields to compare, two of these are equal; the variant's own comparison needs
        // the operator.
        friend bool operator==(const AccessDenied&, const AccessDenied&) = default;
    };
    // The token is unknown or used, another read error, or no reader is configured.
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    // The first alternative is also the default, so a value built without a factory reads as
    // TooManyFiles with limit 0.
    std::variant<TooManyFiles, FileTooLarge, BatchTooLarge, AccessDenied, Unavailable, Cancelled> value;

    static ImportFileReadFailure tooManyFiles(std::int64_t limit) { return {TooManyFiles{limit}}; }
    static ImportFileReadFailure fileTooLarge(std::int64_t limit) { return {FileTooLarge{limit}}; }
    static ImportFileReadFailure batchTooLarge(std::int64_t limit) { return {BatchTooLarge{limit}}; }
    static ImportFileReadFailure accessDenied() { return {AccessDenied{}}; }
    static ImportFileReadFailure unavailable() { return {Unavailable{}}; }
    static ImportFileReadFailure cancelled() { return {Cancelled{}}; }

    // The case counts as well as the number: fileTooLarge(10) differs from batchTooLarge(10).
    friend bool operator==(const ImportFileReadFailure&, const ImportFileReadFailure&) = default;
};

}  // namespace dovede
