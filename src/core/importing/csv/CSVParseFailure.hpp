#pragma once

#include <cstdint>
#include <variant>

namespace dovede {

// Why a CSV analysis produced nothing. The reader returns every case; the adapters, the
// configuration, validation and the plan builder add only `cancelled`. The import session
// words each case for the user.
struct CSVParseFailure {
    struct FileTooLarge {
        std::int64_t actualBytes = 0;
        std::int64_t limit = 0;
        friend bool operator==(const FileTooLarge&, const FileTooLarge&) = default;
    };
    struct MalformedQuoting {
        std::int64_t logicalRecord = 0;
        friend bool operator==(const MalformedQuoting&, const MalformedQuoting&) = default;
    };
    struct TooManyRows {
        std::int64_t actual = 0;
        std::int64_t limit = 0;
        friend bool operator==(const TooManyRows&, const TooManyRows&) = default;
    };
    struct RowHasTooManyColumns {
        std::int64_t logicalRecord = 0;
        std::int64_t actual = 0;
        std::int64_t expected = 0;
        friend bool operator==(const RowHasTooManyColumns&, const RowHasTooManyColumns&) = default;
    };
    // The header record has more fields than the reader takes; refused while the header is
    // read, before any later record is.
    struct HeaderHasTooManyColumns {
        std::int64_t limit = 0;
        friend bool operator==(const HeaderHasTooManyColumns&, const HeaderHasTooManyColumns&) = default;
    };
    // The header record is longer than the reader takes, in bytes without its line break.
    struct HeaderTooLong {
        std::int64_t limitBytes = 0;
        friend bool operator==(const HeaderTooLong&, const HeaderTooLong&) = default;
    };
    struct InvalidUTF8 {
        friend bool operator==(const InvalidUTF8&, const InvalidUTF8&) = default;
    };
    struct ContainsNUL {
        friend bool operator==(const ContainsNUL&, const ContainsNUL&) = default;
    };
    struct EmptyFile {
        friend bool operator==(const EmptyFile&, const EmptyFile&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    using Value = std::variant<FileTooLarge, MalformedQuoting, TooManyRows, RowHasTooManyColumns,
                               HeaderHasTooManyColumns, HeaderTooLong, InvalidUTF8,
                               ContainsNUL, EmptyFile, Cancelled>;
    Value value;

    static CSVParseFailure fileTooLarge(std::int64_t actualBytes, std::int64_t limit) {
        return {FileTooLarge{actualBytes, limit}};
    }
    static CSVParseFailure malformedQuoting(std::int64_t logicalRecord) { return {MalformedQuoting{logicalRecord}}; }
    static CSVParseFailure tooManyRows(std::int64_t actual, std::int64_t limit) { return {TooManyRows{actual, limit}}; }
    static CSVParseFailure rowHasTooManyColumns(std::int64_t logicalRecord, std::int64_t actual, std::int64_t expected) {
        return {RowHasTooManyColumns{logicalRecord, actual, expected}};
    }
    static CSVParseFailure headerHasTooManyColumns(std::int64_t limit) { return {HeaderHasTooManyColumns{limit}}; }
    static CSVParseFailure headerTooLong(std::int64_t limitBytes) { return {HeaderTooLong{limitBytes}}; }
    static CSVParseFailure invalidUTF8() { return {InvalidUTF8{}}; }
    static CSVParseFailure containsNUL() { return {ContainsNUL{}}; }
    static CSVParseFailure emptyFile() { return {EmptyFile{}}; }
    static CSVParseFailure cancelled() { return {Cancelled{}}; }

    bool isCancelled() const { return std::holds_alternative<Cancelled>(value); }

    friend bool operator==(const CSVParseFailure&, const CSVParseFailure&) = default;
};

}  // namespace dovede
