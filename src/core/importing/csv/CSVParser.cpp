#include "core/importing/csv/CSVParser.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/ImportNormalization.hpp"
#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::CSVParser {
namespace {

constexpr std::size_t nulScanChunk = 65'536;
constexpr std::int64_t stepsBetweenPolls = 4'096;

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF.
// Checked in place; runs of ASCII go eight bytes at a time.
bool isValidUTF8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            i += 8;
        }
        if (i >= n) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8::wellFormedLength(p, i, n);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Over text already known to be well-formed UTF-8.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

char32_t codePointAt(std::string_view text, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    switch (sequenceLength(p[0])) {
        case 1: return p[0];
        case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        default:
            return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
                   (p[3] & 0x3F);
    }
}

char32_t codePointBefore(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return codePointAt(text, start);
}

int graphemeBreakOf(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK); }

// Whether the ASCII quote, comma or semicolon (or U+037E) at [at, at + length) is a
// user-perceived character of its own. A mark after it, or a prepended character before
// it, joins it into a larger character, which is ordinary text. ASCII neighbours never
// join, so the Unicode tables are asked only next to non-ASCII bytes.
bool standsAlone(std::string_view text, std::size_t at, std::size_t length) {
    if (at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80 &&
        graphemeBreakOf(codePointBefore(text, at)) == U_GCB_PREPEND) {
        return false;
    }
    const std::size_t next = at + length;
    if (next < text.size() && static_cast<unsigned char>(text[next]) >= 0x80) {
        const int kind = graphemeBreakOf(codePointAt(text, next));
        if (kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK) return false;
    }
    return true;
}

enum class CharacterKind : std::uint8_t { quote, comma, semicolon, tab, lineBreak, other };

struct Character {
    CharacterKind kind = CharacterKind::other;
    std::size_t length = 1;
};

// The character starting at `at`, as far as the reader cares. Tab, CR and LF are controls
// and never join a neighbour; CR LF is one character.
Character characterAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    switch (byte) {
        case '"': return {standsAlone(text, at, 1) ? CharacterKind::quote : CharacterKind::other, 1};
        case ',': return {standsAlone(text, at, 1) ? CharacterKind::comma : CharacterKind::other, 1};
        case ';': return {standsAlone(text, at, 1) ? CharacterKind::semicolon : CharacterKind::other, 1};
        case '\t': return {CharacterKind::tab, 1};
        case '\n': return {CharacterKind::lineBreak, 1};
        case '\r': return {CharacterKind::lineBreak, at + 1 < text.size() && text[at + 1] == '\n' ? 2u : 1u};
        case 0xCD:
            // U+037E GREEK QUESTION MARK is canonically the semicolon.
            if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBE) {
                return {standsAlone(text, at, 2) ? CharacterKind::semicolon : CharacterKind::other, 2};
            }
            return {CharacterKind::other, 2};
        default: return {CharacterKind::other, sequenceLength(byte)};
    }
}

CharacterKind kindOf(CSVDelimiter delimiter) {
    switch (delimiter) {
        case CSVDelimiter::comma: return CharacterKind::comma;
        case CSVDelimiter::semicolon: return CharacterKind::semicolon;
        case CSVDelimiter::tab: return CharacterKind::tab;
    }
    return CharacterKind::comma;
}

// Bytes that may begin a character the walk must look at; every other byte is plain text.
using ByteSet = std::array<bool, 256>;

ByteSet bytesOfInterest(std::initializer_list<unsigned char> bytes) {
    ByteSet set{};
    for (auto b : bytes) set[b] = true;
    return set;
}

// Counts the steps of a text walk and asks the cancel test before the first and after
// every 4,096 more. A bulk run over plain bytes counts one step per byte, which is never
// fewer than its characters, so polls are never further apart than the rule allows.
class StepPoll {
public:
    explicit StepPoll(const ImportCancelTest& shouldCancel) : shouldCancel_(shouldCancel) {}

    // False when cancelled.
    bool beforeStep() {
        if (steps_ < nextPoll_) return true;
        nextPoll_ = steps_ + stepsBetweenPolls;
        return !shouldCancel_();
    }
    void took(std::int64_t steps) { steps_ += steps; }
    // How many plain bytes may be passed in bulk before the next poll is due.
    std::size_t budget() const { return static_cast<std::size_t>(nextPoll_ - steps_); }

private:
    const ImportCancelTest& shouldCancel_;
    std::int64_t steps_ = 0;
    std::int64_t nextPoll_ = 0;
};

// The end of the run of plain bytes starting at `at`, at most `budget` long.
std::size_t plainRunEnd(std::string_view text, std::size_t at, std::size_t budget, const ByteSet& interesting) {
    const std::size_t end = std::min(text.size(), at + budget);
    std::size_t i = at;
    while (i < end && !interesting[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

std::optional<CSVDelimiter> detectDelimiter(std::string_view text, const ImportCancelTest& shouldCancel) {
    static const ByteSet interestingOutside = bytesOfInterest({'"', ',', ';', '\t', '\r', '\n', 0xCD});
    StepPoll poll(shouldCancel);
    std::int64_t commas = 0, semicolons = 0, tabs = 0;
    bool inQuotes = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!poll.beforeStep()) return std::nullopt;
        if (inQuotes) {
            const void* found = std::memchr(text.data() + i, '"', std::min(poll.budget(), text.size() - i));
            if (found == nullptr) {
                const std::size_t run = std::min(poll.budget(), text.size() - i);
                poll.took(static_cast<std::int64_t>(run));
                i += run;
                continue;
            }
            const std::size_t run = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - i;
            poll.took(static_cast<std::int64_t>(run));
            i += run;
            if (run > 0) continue;
        } else {
            const std::size_t end = plainRunEnd(text, i, poll.budget(), interestingOutside);
            if (end > i) {
                poll.took(static_cast<std::int64_t>(end - i));
                i = end;
                continue;
            }
        }
        const Character c = characterAt(text, i);
        poll.took(1);
        if (c.kind == CharacterKind::quote) {
            const std::size_t next = i + c.length;
            if (inQuotes && next < text.size() && characterAt(text, next).kind == CharacterKind::quote) {
                i = next + 1;
                continue;
            }
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c.kind == CharacterKind::lineBreak) break;
            if (c.kind == CharacterKind::comma) ++commas;
            if (c.kind == CharacterKind::semicolon) ++semicolons;
            if (c.kind == CharacterKind::tab) ++tabs;
        }
        i += c.length;
    }
    CSVDelimiter choice = CSVDelimiter::comma;
    std::int64_t chosenCount = commas;
    if (semicolons > chosenCount) {
        choice = CSVDelimiter::semicolon;
        chosenCount = semicolons;
    }
    if (tabs > chosenCount) choice = CSVDelimiter::tab;
    return choice;
}

// A record as a run of fields in the parse's field text.
struct Record {
    std::size_t firstField = 0;
    std::size_t fieldCount = 0;
};

struct Records {
    std::shared_ptr<CSVFieldText> text;
    // At most `keep` of them; the rest are only counted.
    std::vector<Record> kept;
    std::int64_t count = 0;
};

// Splits the text into records, writing every field once into one field text that the
// table then shares: a field costs its text and a terminator, which the file paid for with
// its delimiter, so the table never outgrows the file by more than a byte. Only the first
// `keep` records are listed: a file of millions of short lines fails the row limit anyway,
// while walking on still finds a quoting fault anywhere in the text. The header record is
// bounded while it is read, before any later stage sees its columns.
std::expected<Records, CSVParseFailure> splitRecords(std::string_view text, CSVDelimiter delimiter,
                                                     const ImportCancelTest& shouldCancel, std::int64_t keep) {
    enum class State : std::uint8_t { fieldStart, unquoted, quoted, afterQuote };
    const ByteSet interesting = [&] {
        switch (delimiter) {
            case CSVDelimiter::comma: return bytesOfInterest({'"', ',', '\r', '\n'});
            case CSVDelimiter::semicolon: return bytesOfInterest({'"', ';', '\r', '\n', 0xCD});
            case CSVDelimiter::tab: return bytesOfInterest({'"', '\t', '\r', '\n'});
        }
        return ByteSet{};
    }();
    const CharacterKind delimiterKind = kindOf(delimiter);

    StepPoll poll(shouldCancel);
    Records out;
    out.text = std::make_shared<CSVFieldText>(text.size() + 1);
    CSVFieldText& fields = *out.text;
    State state = State::fieldStart;
    Record record;
    std::int64_t recordNumber = 1;
    const auto headerTooLarge = [&](std::size_t at) -> std::optional<CSVParseFailure> {
        if (recordNumber != 1) return std::nullopt;
        if (static_cast<std::int64_t>(at) > ImportLimits::maximumHeaderBytes) {
            return CSVParseFailure::headerTooLong(ImportLimits::maximumHeaderBytes);
        }
        if (static_cast<std::int64_t>(record.fieldCount) > ImportLimits::maximumHeaderColumns) {
            return CSVParseFailure::headerHasTooManyColumns(ImportLimits::maximumHeaderColumns);
        }
        return std::nullopt;
    };

    const auto endField = [&] {
        fields.endField();
        ++record.fieldCount;
        state = State::fieldStart;
    };
    const auto appendRecord = [&] {
        if (out.count < keep) out.kept.push_back(record);
        ++out.count;
        record = Record{fields.fieldCount(), 0};
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (!poll.beforeStep()) return std::unexpected(CSVParseFailure::cancelled());
        if (auto refused = headerTooLarge(i)) return std::unexpected(*refused);
        if (state == State::quoted) {
            const std::size_t limit = std::min(poll.budget(), text.size() - i);
            const void* found = std::memchr(text.data() + i, '"', limit);
            const std::size_t run =
                found == nullptr ? limit : static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - i;
            if (run > 0) {
                fields.append(text.data() + i, run);
                poll.took(static_cast<std::int64_t>(run));
                i += run;
                continue;
            }
            poll.took(1);
            if (characterAt(text, i).kind != CharacterKind::quote) {
                fields.append('"');
                ++i;
                continue;
            }
            if (i + 1 < text.size() && characterAt(text, i + 1).kind == CharacterKind::quote) {
                fields.append('"');
                i += 2;
                continue;
            }
            state = State::afterQuote;
            ++i;
            continue;
        }
        if (state != State::afterQuote) {
            const std::size_t end = plainRunEnd(text, i, poll.budget(), interesting);
            if (end > i) {
                fields.append(text.data() + i, end - i);
                poll.took(static_cast<std::int64_t>(end - i));
                state = State::unquoted;
                i = end;
                continue;
            }
        }
        const Character c = characterAt(text, i);
        poll.took(1);
        if (c.kind == CharacterKind::quote) {
            if (state != State::fieldStart) return std::unexpected(CSVParseFailure::malformedQuoting(recordNumber));
            state = State::quoted;
        } else if (c.kind == delimiterKind) {
            endField();
        } else if (c.kind == CharacterKind::lineBreak) {
            endField();
            if (auto refused = headerTooLarge(i)) return std::unexpected(*refused);
            appendRecord();
            ++recordNumber;
            if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        } else {
            if (state == State::afterQuote) return std::unexpected(CSVParseFailure::malformedQuoting(recordNumber));
            fields.append(text.data() + i, c.length);
            state = State::unquoted;
        }
        i += c.length;
    }

    if (state == State::quoted) return std::unexpected(CSVParseFailure::malformedQuoting(recordNumber));
    if (fields.openFieldSize() > 0 || record.fieldCount > 0 || state == State::fieldStart) {
        endField();
        if (auto refused = headerTooLarge(text.size())) return std::unexpected(*refused);
        appendRecord();
    } else if (auto refused = headerTooLarge(text.size())) {
        return std::unexpected(*refused);
    }
    // A text ending on a line break leaves one empty field after it: that break ends the
    // last record and adds none (a blank line before it still counts).
    const char last = text.back();
    if ((last == '\n' || last == '\r') && out.count > 0) {
        if (out.count <= keep) out.kept.pop_back();
        --out.count;
    }
    return out;
}

}  // namespace

std::expected<CSVTable, CSVParseFailure> parse(std::string_view bytes, const ImportCancelTest& shouldCancel) {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    const auto byteCount = static_cast<std::int64_t>(bytes.size());
    if (byteCount > ImportLimits::maximumFileBytes) {
        return std::unexpected(CSVParseFailure::fileTooLarge(byteCount, ImportLimits::maximumFileBytes));
    }
    for (std::size_t at = 0; at < bytes.size(); at += nulScanChunk) {
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        if (std::memchr(bytes.data() + at, 0, std::min(nulScanChunk, bytes.size() - at)) != nullptr) {
            return std::unexpected(CSVParseFailure::containsNUL());
        }
    }
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    if (!isValidUTF8(text)) return std::unexpected(CSVParseFailure::invalidUTF8());
    if (text.empty()) return std::unexpected(CSVParseFailure::emptyFile());

    const auto delimiter = detectDelimiter(text, shouldCancel);
    if (!delimiter) return std::unexpected(CSVParseFailure::cancelled());
    auto split = splitRecords(text, *delimiter, shouldCancel, ImportLimits::maximumInputRows + 1);
    if (!split) return std::unexpected(split.error());
    if (split->count == 0) return std::unexpected(CSVParseFailure::emptyFile());
    const std::int64_t dataRecords = split->count - 1;
    if (dataRecords > ImportLimits::maximumInputRows) {
        return std::unexpected(CSVParseFailure::tooManyRows(dataRecords, ImportLimits::maximumInputRows));
    }

    const std::vector<Record>& records = split->kept;
    const std::shared_ptr<const CSVFieldText> fieldText = std::move(split->text);
    CSVTable table;
    table.delimiter = *delimiter;
    const Record& headerRecord = records.front();
    const CSVValues header(fieldText, headerRecord.firstField, headerRecord.fieldCount, headerRecord.fieldCount);
    table.columns.reserve(header.size());
    std::unordered_map<std::string, std::int64_t> occurrences;
    std::int64_t index = 0;
    for (std::string_view cell : header) {
        std::string key = ImportNormalization::header(cell);
        const std::int64_t occurrence = occurrences[key]++;
        table.columns.push_back(CSVColumn{CSVColumnID{std::move(key), occurrence, index++}, std::string(cell)});
    }

    const std::size_t width = header.size();
    table.rows.reserve(records.size() - 1);
    for (std::size_t k = 1; k < records.size(); ++k) {
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        const Record& record = records[k];
        const auto logicalRecord = static_cast<std::int64_t>(k) + 1;
        if (record.fieldCount > width) {
            return std::unexpected(CSVParseFailure::rowHasTooManyColumns(
                logicalRecord, static_cast<std::int64_t>(record.fieldCount), static_cast<std::int64_t>(width)));
        }
        table.rows.push_back(CSVRow{logicalRecord, CSVValues(fieldText, record.firstField, record.fieldCount, width)});
    }
    return table;
}

std::expected<CSVTable, CSVParseFailure> parse(std::string_view bytes) { return parse(bytes, importNeverCancels); }

}  // namespace dovede::CSVParser
