/*
 * Feeds literal CSV texts to CSVParser::parse and checks the table or the failure that comes back.
 * Small inputs pin down the choice of delimiter, quoting, padding and column identity, while
 * generated ones sit exactly on a size limit or one step past it. Tables of labelled cases run
 * through one loop each, and recordsOf flattens a parsed table so that it can be compared with a
 * literal. The later tests count how often the parser asks its cancel test and then cancel at each
 * of those calls in turn. Non-ASCII input is written as UTF-8 byte escapes, so the expectations do
 * not depend on the encoding of the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/csv/CSVColumnIDJson.hpp"
#include "core/importing/csv/CSVParser.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace csv_parser_tests {

using Records = std::vector<std::vector<std::string>>;

// The header fields followed by the rows' values, for comparing a table with a literal.
Records recordsOf(const CSVTable& table) {
    // The header becomes element 0, so data row k lands at k + 1. Delimiter, column ids and record
    // numbers are left out, and a test that cares about them has to check them separately.
    Records out;
    std::vector<std::string> header;
    for (const auto& column : table.columns) header.push_back(column.header);
    out.push_back(header);
    for (const auto& row : table.rows) out.push_back(row.values.toStrings());
    return out;
}

// The most frequent of the three delimiters wins, and a tie goes to the comma first, then to the
// semicolon before the tab. In "a;b;c\td\te" both count two and the semicolon is chosen; one more
// tab makes it three against two and the tab wins.
TEST(CSVParser, DelimiterIsChosenFromTheFirstRecordOnly) {
    struct Case {
        const char* label;
        std::string text;
        CSVDelimiter expected;
    };
    // A delimiter counts only when it stands as a whole character outside quotes. The bytes CC 81
    // are a combining accent that fuses with the comma before it, so that case has no commas left
    // and its single semicolon wins. Some literals are split in two because a hex escape would
    // otherwise swallow a following letter such as b or c as another hex digit.
    const Case cases[] = {
        {"two semicolons, commas below", "a;b;c\n1,2,3,4,5\n", CSVDelimiter::semicolon},
        {"one comma, one semicolon", "a,b;c\n", CSVDelimiter::comma},
        {"one comma, one tab", "a,b\tc\n", CSVDelimiter::comma},
        {"two semicolons, two tabs", "a;b;c\td\te\n", CSVDelimiter::semicolon},
        {"three tabs beat two semicolons", "a;b;c\td\te\tf\n", CSVDelimiter::tab},
        {"none of the three", "title\n", CSVDelimiter::comma},
        {"comma inside a quoted header field", "\"a,b\";c\n", CSVDelimiter::semicolon},
        {"doubled quote inside quotes stays inside", "\"a\"\",\";b\n", CSVDelimiter::semicolon},
        {"Greek question mark is a semicolon", "a\xCD\xBE" "b\xCD\xBE" "c\n", CSVDelimiter::semicolon},
        {"comma with a combining mark is text", "a,\xCC\x81" "b,\xCC\x81" "c;d\n", CSVDelimiter::semicolon},
        {"a line break ends the count", "a;b\nc,d,e,f\n", CSVDelimiter::semicolon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto table = CSVParser::parse(c.text);
        // An ASSERT leaves the whole test, not just this round of the loop, so the cases after a
        // failed parse do not run; the trace label tells which case stopped it.
        ASSERT_TRUE(table);
        EXPECT_EQ(table->delimiter, c.expected);
    }
}

TEST(CSVParser, RecordsFollowTheQuotingRules) {
    struct Case {
        const char* label;
        std::string text;
        Records expected;
    };
    // A line break ends a record even when the record is blank, so "a\n1\n\n" has an empty last
    // row. Text that ends without a break after nothing but an empty quoted field adds no row.
    // Combining marks fuse with a quote or comma and turn it into text, but not with a line break
    // or tab, which are control characters and stay separate. Only one byte-order mark is dropped;
    // a second one belongs to the first header.
    const Case cases[] = {
        {"doubled quote", "h\n\"say \"\"hi\"\"\"\n", {{"h"}, {"say \"hi\""}}},
        {"delimiter and line breaks inside quotes", "a,b\n\"x,y\",\"line1\r\nline2\nline3\"\n",
         {{"a", "b"}, {"x,y", "line1\r\nline2\nline3"}}},
        {"LF, CR and CRLF mixed", "a\n1\r2\r\n3\n", {{"a"}, {"1"}, {"2"}, {"3"}}},
        {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"blank line before the final break is a row", "a\n1\n\n", {{"a"}, {"1"}, {""}}},
        {"blank line in the middle", "a\n\n2\n", {{"a"}, {""}, {"2"}}},
        {"text ending right after a delimiter", "a,b\n1,", {{"a", "b"}, {"1", ""}}},
        {"short rows are padded", "a,b,c\n1,2\n", {{"a", "b", "c"}, {"1", "2", ""}}},
        {"last line only an empty quoted field", "a\n1\n\"\"", {{"a"}, {"1"}}},
        {"header only", "a,b\n", {{"a", "b"}}},
        {"only a line break", "\n", {{""}}},
        {"nothing is trimmed", " a , b \n x ,\ty\n", {{" a ", " b "}, {" x ", "\ty"}}},
        {"formula-like cells are kept verbatim", "a,b,c,d\n=1+2,+SUM(A1),-3,@cmd\n",
         {{"a", "b", "c", "d"}, {"=1+2", "+SUM(A1)", "-3", "@cmd"}}},
        {"quote followed by a combining mark is text", "a\nx\"\xCC\x81y\n", {{"a"}, {"x\"\xCC\x81y"}}},
        {"comma followed by a combining mark is text", "a,b\nx,\xCC\x81y,z\n", {{"a", "b"}, {"x,\xCC\x81y", "z"}}},
        {"a mark after a line break starts the next field", "a\n\xCC\x81x\n", {{"a"}, {"\xCC\x81x"}}},
        {"a mark after a tab delimiter is the next field's text", "a\tb\nx\t\xCC\x81y\n", {{"a", "b"}, {"x", "\xCC\x81y"}}},
        {"a prepended mark joins the quote after it", "a\nx\xD8\x80\"y\n", {{"a"}, {"x\xD8\x80\"y"}}},
        {"Greek question mark splits like a semicolon", "a;b\nx\xCD\xBEy\n", {{"a", "b"}, {"x", "y"}}},
        {"Greek question mark with a mark is text", "a;b\nx\xCD\xBE\xCC\x81y;z\n", {{"a", "b"}, {"x\xCD\xBE\xCC\x81y", "z"}}},
        {"non-ASCII text around delimiters", "\xC3\xA9,\xE2\x82\xAC\n\xF0\x9F\x98\x80,\"\xC3\xA9\"\"\"\n",
         {{"\xC3\xA9", "\xE2\x82\xAC"}, {"\xF0\x9F\x98\x80", "\xC3\xA9\""}}},
        {"byte-order mark dropped once", "\xEF\xBB\xBF\xEF\xBB\xBFh\n", {{"\xEF\xBB\xBFh"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto table = CSVParser::parse(c.text);
        ASSERT_TRUE(table);
        EXPECT_EQ(recordsOf(*table), c.expected);
        // The header is record 1, so the row at index 0 must carry 2. This holds for blank rows
        // too, since they are counted like the others.
        for (std::size_t k = 0; k < table->rows.size(); ++k) {
            EXPECT_EQ(table->rows[k].logicalRecord, static_cast<std::int64_t>(k) + 2);
        }
    }
}

// Records are numbered, not physical lines. The header is 1, the quoted field spanning three lines
// is 2, the blank line is 3 and "4" is record 4, although it stands on the sixth line of the text.
TEST(CSVParser, AQuotedRecordOverSeveralLinesCountsOnce) {
    auto table = CSVParser::parse("a\n\"1\n2\n3\"\n\n4\n");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_EQ(table->rows[2].values, std::vector<std::string>{"4"});
    EXPECT_EQ(table->rows[2].logicalRecord, 4);
}

// Many of these texts carry two faults at once, and the expected failure shows which check comes
// first: size, then NUL, then UTF-8. A header over its limits is reported before a quoting fault
// further down, and a quoting fault before too many rows.
TEST(CSVParser, FailuresFollowTheStepOrder) {
    // One byte over the size limit with a NUL near the start, so that either fault alone would
    // fail the parse and only the order of the checks decides.
    const std::string oversizedWithNUL = [] {
        std::string text(ImportLimits::maximumFileBytes + 1, 'a');
        text[10] = '\0';
        return text;
    }();
    // The header is record 1 and these rows are records 2 to 10,002. A bad quote appended after
    // them is therefore in record 10,003, the number the quoting case expects.
    std::string manyRows = "h\n";
    for (int i = 0; i < 10'001; ++i) manyRows += "x\n";
    struct Case {
        const char* label;
        std::string text;
        CSVParseFailure expected;
    };
    // Texts holding a NUL are built with an explicit length, because a plain literal would be cut
    // at its first NUL; a changed literal needs its length changed too. Quoting faults name the
    // record where the field starts, so a quote opened in record 3 and never closed reports 3. The
    // line ",,," has four fields under three columns, which gives record 3, 4 fields, 3 allowed. A
    // header of 10,000 delimiters has 10,001 fields, one too many.
    const Case cases[] = {
        {"26,214,401 bytes with a NUL", oversizedWithNUL, CSVParseFailure::fileTooLarge(26'214'401, 26'214'400)},
        {"NUL inside a quoted field", std::string("a\n\"x\0y\"\n", 8), CSVParseFailure::containsNUL()},
        {"NUL as the last byte", std::string("a\n1\0", 4), CSVParseFailure::containsNUL()},
        {"NUL wins over invalid UTF-8", std::string("a\xFF\0", 3), CSVParseFailure::containsNUL()},
        {"UTF-16 text", std::string("\xFF\xFE" "a\0,\0b\0\n\0", 10), CSVParseFailure::containsNUL()},
        {"Latin-1 text", "caf\xE9\n", CSVParseFailure::invalidUTF8()},
        {"overlong form", "a\n\xC0\xAF\n", CSVParseFailure::invalidUTF8()},
        {"surrogate", "a\n\xED\xA0\x80\n", CSVParseFailure::invalidUTF8()},
        {"cut-off sequence at the end", "a\n\xE2\x82", CSVParseFailure::invalidUTF8()},
        {"empty file", "", CSVParseFailure::emptyFile()},
        {"only the byte-order mark", "\xEF\xBB\xBF", CSVParseFailure::emptyFile()},
        {"only an empty quoted field", "\"\"", CSVParseFailure::emptyFile()},
        {"quote in the middle of a field", "a\nx\"y\n", CSVParseFailure::malformedQuoting(2)},
        {"text after a closing quote", "a\n\"x\"y\n", CSVParseFailure::malformedQuoting(2)},
        {"blank after a closing quote", "a\n\"x\" \n", CSVParseFailure::malformedQuoting(2)},
        {"blank before an opening quote", "a\n1\n \"x\"\n", CSVParseFailure::malformedQuoting(3)},
        {"quote never closed", "a\n1\n\"open\nmore\nlines\n", CSVParseFailure::malformedQuoting(3)},
        {"quoting fault wins over the row limit", manyRows + "x\"y\n", CSVParseFailure::malformedQuoting(10'003)},
        {"10,001 data rows", manyRows, CSVParseFailure::tooManyRows(10'001, 10'000)},
        {"a line of three delimiters under three fields", "a,b,c\n1,2,3\n,,,\n1,2,3,4\n",
         CSVParseFailure::rowHasTooManyColumns(3, 4, 3)},
        {"a header of 10,001 fields", std::string(10'000, ',') + "\n1\n",
         CSVParseFailure::headerHasTooManyColumns(10'000)},
        {"a file of commas", std::string(ImportLimits::maximumFileBytes, ','),
         CSVParseFailure::headerHasTooManyColumns(10'000)},
        {"a header field one byte over 1 MiB", std::string(1'048'577, 'h') + "\n1\n",
         CSVParseFailure::headerTooLong(1'048'576)},
        {"a quoted header field over 1 MiB, never closed", "\"" + std::string(2'000'000, 'h'),
         CSVParseFailure::headerTooLong(1'048'576)},
        {"a header too large wins over a later quoting fault", std::string(10'000, ';') + "\nx\"y\n",
         CSVParseFailure::headerHasTooManyColumns(10'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto table = CSVParser::parse(c.text);
        ASSERT_FALSE(table);
        EXPECT_EQ(table.error(), c.expected);
    }
}

// The largest accepted sizes: exactly 10,000 data rows, then a file of exactly the maximum number
// of bytes.
TEST(CSVParser, LimitsAreInclusive) {
    std::string rows = "h\n";
    for (int i = 0; i < 10'000; ++i) rows += "x\n";
    auto table = CSVParser::parse(rows);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows.size(), 10'000u);

    std::string largest = "h\n";
    // The padding is worked out from what is already there, the two bytes of "h\n", so the file
    // hits the limit exactly and its only cell is two bytes shorter than the limit.
    largest += std::string(ImportLimits::maximumFileBytes - largest.size(), 'a');
    auto large = CSVParser::parse(largest);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->rows.front().values.front().size(), static_cast<std::size_t>(ImportLimits::maximumFileBytes - 2));
}

// 9,999 commas make 10,000 empty header fields, the widest header allowed. They all share one
// normalized name, so the last column is told apart by occurrence 9,999, which here equals its
// source index. The row "x" is padded to full width, while the other fills its last field with
// "y".
TEST(CSVParser, HeaderLimitsAreInclusive) {
    const std::string widest = std::string(9'999, ',') + "\n";
    auto wide = CSVParser::parse(widest + "x\n" + std::string(9'999, ',') + "y\n");
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->columns.size(), 10'000u);
    EXPECT_EQ(wide->columns.back().id, (CSVColumnID{"", 9'999, 9'999}));
    ASSERT_EQ(wide->rows.size(), 2u);
    EXPECT_EQ(wide->rows[0].values.size(), 10'000u);
    EXPECT_EQ(wide->rows[0].values.front(), "x");
    EXPECT_EQ(wide->rows[0].values[9'999], "");
    EXPECT_EQ(wide->rows[1].values[9'999], "y");

    // The limit counts the header's bytes without its line break, a CR LF included.
    const std::string longest(ImportLimits::maximumHeaderBytes, 'H');
    // The same header is tried as the whole text and again followed by CR LF and a row.
    for (const std::string& end : {std::string(), std::string("\r\n1\r\n")}) {
        auto table = CSVParser::parse(longest + end);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->columns.front().header.size(), longest.size());
        EXPECT_EQ(table->columns.front().id.normalizedHeader, std::string(longest.size(), 'h'));
    }
}

// Files shaped to make a table outgrow its file: rows of many tiny or empty fields. Each
// value must still read back exactly, wherever it falls among the fields located directly.
TEST(CSVParser, ManySmallFieldsReadBackExactly) {
    struct Case {
        const char* label;
        std::size_t columns;
        std::size_t rows;
        std::string (*cell)(std::size_t row, std::size_t column);
        std::size_t filled;  // fields a data record holds; the rest are padded
    };
    // The quoted case wraps a number and a doubled quote, so the number 5 is written as "5""" and
    // must read back as 5". The padded case writes 33 of 70 fields, which leaves 37 that must come
    // back empty.
    const Case cases[] = {
        {"two-byte fields", 1'300, 40, [](std::size_t r, std::size_t c) { return std::string(1, char('a' + (r + c) % 26)); },
         1'300},
        {"empty fields", 2'600, 30, [](std::size_t, std::size_t) { return std::string(); }, 2'600},
        {"distinct fields around every stride", 97, 5,
         [](std::size_t r, std::size_t c) { return std::to_string(r) + ":" + std::to_string(c); }, 97},
        {"short records padded", 70, 6, [](std::size_t r, std::size_t c) { return std::to_string(r * 100 + c); }, 33},
        {"quoted fields with doubled quotes", 65, 4,
         [](std::size_t r, std::size_t c) { return "\"" + std::to_string(r + c) + "\"\"\""; }, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto expectedValue = [&](std::size_t r, std::size_t col) -> std::string {
            if (col >= c.filled) return "";
            std::string raw = c.cell(r, col);
            // Undoes the quoting by hand instead of asking the parser: four of the characters are
            // quotes, so raw.size() - 4 is the length of the number, and the doubled quote comes
            // back as one.
            if (raw.starts_with('"')) return raw.substr(1, raw.size() - 4) + "\"";
            return raw;
        };
        std::string text;
        for (std::size_t col = 0; col < c.columns; ++col) text += (col ? "," : "") + ("h" + std::to_string(col));
        text += "\n";
        for (std::size_t r = 0; r < c.rows; ++r) {
            for (std::size_t col = 0; col < c.filled; ++col) text += (col ? "," : "") + c.cell(r, col);
            text += "\n";
        }
        auto table = CSVParser::parse(text);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rows.size(), c.rows);
        for (std::size_t r = 0; r < c.rows; ++r) {
            const CSVRow& row = table->rows[r];
            ASSERT_EQ(row.values.size(), c.columns);
            // Walking the values and looking them up by column id are separate ways to read a row,
            // and both have to agree at each column. The check after the loop catches a walk that
            // ends too early or too late.
            std::size_t col = 0;
            for (std::string_view value : row.values) {
                ASSERT_EQ(value, expectedValue(r, col)) << "walking, row " << r << " column " << col;
                ASSERT_EQ(row[table->columns[col].id], value) << "indexed, row " << r << " column " << col;
                ++col;
            }
            ASSERT_EQ(col, c.columns);
        }
        const CSVTable copy = *table;
        EXPECT_EQ(copy, *table);
    }
}

// Delimiter, quoting and padding must leave no trace in a comparison: "1" padded under three
// columns equals the written out "1;;". The number of values does count, so three values differ
// from two even when the extra one is empty.
TEST(CSVParser, RowsCompareByTheirValuesWhereverTheyAreStored) {
    auto first = CSVParser::parse("a,b,c\n1,,3\n1\n");
    auto second = CSVParser::parse("x;y;z\n\"1\";;3\n1;;\n");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->rows, second->rows);
    EXPECT_EQ(first->rows[0].values, (CSVValues{"1", "", "3"}));
    EXPECT_EQ(first->rows[1].values, (CSVValues{"1", "", ""}));
    EXPECT_NE(first->rows[1].values, (CSVValues{"1", ""}));
    EXPECT_NE(first->rows[0].values, first->rows[1].values);
    EXPECT_NE(first->rows[0].values, (CSVValues{"1", "", "4"}));
}

// The first break ends an empty header and each other break is a blank row, hence one less than
// the file's bytes. The failure carries the full count and not merely 10,001, so counting goes on
// past the limit.
TEST(CSVParser, AFileOfMillionsOfLinesFailsTheRowLimitWithoutHoldingThem) {
    const std::string lines(ImportLimits::maximumFileBytes, '\n');
    auto table = CSVParser::parse(lines);
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error(), CSVParseFailure::tooManyRows(ImportLimits::maximumFileBytes - 1, 10'000));
}

// Names are trimmed, lowercased and brought to one Unicode form before they are matched, so a
// precomposed É and an E with a combining accent are two occurrences of one name. The header field
// keeps the text as it was written.
TEST(CSVParser, ColumnsAreIdentifiedByNormalizedHeaderAndOccurrence) {
    auto table = CSVParser::parse("Status, status ,STATUS\t,\xC3\x89tat,E\xCC\x81TAT\n");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->columns.size(), 5u);
    for (std::int64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table->columns[i].id, (CSVColumnID{"status", i, i}));
    }
    EXPECT_EQ(table->columns[1].header, " status ");
    EXPECT_EQ(table->columns[2].header, "STATUS\t");
    EXPECT_EQ(table->columns[4].id, (CSVColumnID{"\xC3\xA9tat", 1, 4}));
    const auto named = table->columnsNamed("  sTaTuS ");
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[2].sourceIndex, 2);
    EXPECT_TRUE(table->columnsNamed("missing").empty());

    // A row is read by the source index alone: the id's name "x" matches nothing here and does not
    // matter. An index past the end or below zero gives an empty value.
    const CSVRow row{2, {"a", "b"}};
    EXPECT_EQ(row[(CSVColumnID{"x", 0, 1})], "b");
    EXPECT_EQ(row[(CSVColumnID{"x", 0, 2})], "");
    EXPECT_EQ(row[(CSVColumnID{"x", 0, -1})], "");

    EXPECT_EQ(testing::canonicalJSON(CSVColumnID{"status", 1, 2}),
              R"({"normalizedHeader":"status","occurrenceIndex":1,"sourceIndex":2})");
    EXPECT_EQ(testing::roundTrip(CSVColumnID{"status", 1, 2}), (CSVColumnID{"status", 1, 2}));
    EXPECT_NE(testing::decodingFailure<CSVColumnID>(R"({"normalizedHeader":"s","occurrenceIndex":1})"), "");
    EXPECT_NE(testing::decodingFailure<CSVColumnID>(R"({"normalizedHeader":"s","occurrenceIndex":"1","sourceIndex":2})"),
              "");
}

// The no-break space (C2 A0) and the line separator (E2 80 A8) count as blank as well, and a row
// without values is blank.
TEST(CSVParser, BlankRowsAreThoseOfTrimSetCharactersOnly) {
    EXPECT_TRUE((CSVRow{2, {}}).isBlank());
    EXPECT_TRUE((CSVRow{2, {"", " \t", "\r\n", "\xC2\xA0\xE2\x80\xA8"}}).isBlank());
    EXPECT_FALSE((CSVRow{2, {"", " x "}}).isBlank());
    EXPECT_FALSE((CSVRow{2, {"\xE2\x80\x8B"}}).isBlank());  // a zero-width space is not white space
}

// Counts the cancel test's calls; answers yes at call `cancelAt` (never when 0).
struct CountingCancel {
    int cancelAt = 0;
    int calls = 0;
    // Says yes at exactly one call and no again afterwards, so a parser that overlooked the yes
    // would run on and show it by a higher count.
    bool operator()() { return ++calls == cancelAt; }
};

TEST(CSVParser, ACancelAtAnyPollGivesCancelledAndNothingElse) {
    // Several NUL-scan chunks, walks longer than 4,096 steps with non-ASCII text, and rows.
    std::string text = "name,note\n";
    for (int i = 0; i < 1'500; ++i) text += "caf\xC3\xA9 " + std::to_string(i) + ",\"a, \"\"b\"\"\nc\"\n";
    CountingCancel counting;
    // Passed by reference so that the calls are counted on this object, where they are read after
    // the parse, and not on a copy.
    const ImportCancelTest count = std::ref(counting);
    ASSERT_TRUE(CSVParser::parse(text, count));
    const int total = counting.calls;
    EXPECT_GT(total, 1'500 * 2);  // after every record and before every row at least

    // The same text gives the same polls each time, so the counted total covers every place where
    // a cancel can land, the very last poll included. Each round is another parse, so a longer
    // text makes this loop grow in both the number of rounds and their cost.
    for (int at = 1; at <= total; ++at) {
        CountingCancel cancelling{at};
        const ImportCancelTest cancel = std::ref(cancelling);
        auto outcome = CSVParser::parse(text, cancel);
        ASSERT_FALSE(outcome) << "cancel at call " << at;
        ASSERT_EQ(outcome.error(), CSVParseFailure::cancelled()) << "cancel at call " << at;
        ASSERT_EQ(cancelling.calls, at) << "asked again after answering yes";
    }

    // An immediate cancel wins even over a file that is one byte too large.
    const std::string oversized(ImportLimits::maximumFileBytes + 1, 'a');
    EXPECT_EQ(CSVParser::parse(oversized, [] { return true; }).error(), CSVParseFailure::cancelled());
}

TEST(CSVParser, TextWalksPollAtLeastEveryFourThousandCharacters) {
    // One long quoted field and one long unquoted field: both walks pass them in runs.
    const std::string text = "h\n\"" + std::string(100'000, 'q') + "\"\n" + std::string(100'000, 'u') + "\n";
    CountingCancel counting;
    const ImportCancelTest count = std::ref(counting);
    ASSERT_TRUE(CSVParser::parse(text, count));
    // Integer division makes this 200,000 / 4,096 = 48 polls at least, far more than the few
    // records of this text would cause by themselves.
    EXPECT_GE(counting.calls, 2 * 100'000 / 4'096);
}

}  // namespace csv_parser_tests
}  // namespace dovede
