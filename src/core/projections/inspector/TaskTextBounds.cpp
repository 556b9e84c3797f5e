#include "core/projections/inspector/TaskTextBounds.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/models/workspace/TextFieldLimits.hpp"

namespace dovede::TaskTextBounds {

namespace {

bool isLead(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A break decision at a place looks at the character after it (a combining mark, a joiner):
// the units read past the most that could be kept.
constexpr std::size_t lookAhead = 32;

enum class Measure { bytes, scalars };

// The measure of one code point starting at `at`, and how many units it takes.
std::size_t measureAt(std::u16string_view text, std::size_t at, Measure measure, std::size_t& units) {
    const char16_t unit = text[at];
    if (isLead(unit) && at + 1 < text.size() && isTrail(text[at + 1])) {
        units = 2;
        return measure == Measure::bytes ? 4 : 1;
    }
    units = 1;
    if (measure == Measure::scalars) return 1;
    if (unit < 0x80) return 1;
    if (unit < 0x800) return 2;
    return 3;
}

std::size_t measured(std::u16string_view text, Measure measure) {
    std::size_t total = 0;
    for (std::size_t at = 0, units = 0; at < text.size(); at += units) total += measureAt(text, at, measure, units);
    return total;
}

// This thread's character break rules, or nothing when ICU cannot make them.
icu::BreakIterator* characterBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return characters.get();
}

// The end of the longest run of whole characters, by the iterator's breaks, whose costs
// together stay within `room`; `costOf(from, to)` is the cost of the characters between.
template <typename Cost>
std::size_t keptWhole(icu::BreakIterator& characters, std::size_t room, const Cost& costOf) {
    std::size_t kept = 0;
    std::size_t used = 0;
    characters.first();
    for (int32_t end = characters.next(); end != icu::BreakIterator::DONE; end = characters.next()) {
        const auto stop = static_cast<std::size_t>(end);
        const std::size_t cost = costOf(kept, stop);
        if (used + cost > room) break;
        used += cost;
        kept = stop;
    }
    return kept;
}

// The most UTF-16 units a piece of `room` could hold.
std::size_t unitsFor(std::size_t room, Measure measure) { return measure == Measure::bytes ? room : 2 * room; }

// The longest run of whole characters from the start of `added` within `room`.
std::size_t keptUnits(std::u16string_view added, std::size_t room, Measure measure) {
    const std::size_t readable = std::min(added.size(), unitsFor(room, measure) + lookAhead);
    const std::u16string_view read = added.substr(0, readable);
    if (readable == added.size() && measured(read, measure) <= room) return added.size();
    std::size_t kept = 0;
    std::size_t used = 0;
    if (icu::BreakIterator* characters = characterBreaks()) {
        // Aliases the editor's units; nothing is copied.
        const icu::UnicodeString alias(false, read.data(), static_cast<int32_t>(read.size()));
        characters->setText(alias);
        kept = keptWhole(*characters, room, [&](std::size_t from, std::size_t to) {
            return measured(read.substr(from, to - from), measure);
        });
        // The iterator keeps a reference to the alias, which goes now.
        characters->setText(icu::UnicodeString());
        return kept;
    }
    // Without the break rules, whole code points.
    for (std::size_t units = 0; kept < read.size(); kept += units) {
        const std::size_t cost = measureAt(read, kept, measure, units);
        if (used + cost > room) break;
        used += cost;
    }
    return kept;
}

// The measure of UTF-8 bytes: their bytes, or their scalars (the bytes that do not continue
// a sequence).
std::size_t measuredUTF8(std::string_view text, Measure measure) {
    if (measure == Measure::bytes) return text.size();
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The longest run of whole characters from the start of UTF-8 `text` within `room`.
std::size_t keptUTF8(std::string_view text, std::size_t room, Measure measure) {
    // A scalar takes at most four bytes; the break rules look a few characters past.
    const std::size_t readable = std::min(text.size(), (measure == Measure::bytes ? room : 4 * room) + 4 * lookAhead);
    const std::string_view read = text.substr(0, readable);
    if (readable == text.size() && measuredUTF8(read, measure) <= room) return text.size();
    std::size_t kept = 0;
    std::size_t used = 0;
    if (icu::BreakIterator* characters = characterBreaks()) {
        // Reads the bytes where they are; its indexes are byte offsets.
        UErrorCode status = U_ZERO_ERROR;
        UText* utf8 = utext_openUTF8(nullptr, read.data(), static_cast<int64_t>(read.size()), &status);
        if (U_SUCCESS(status)) {
            characters->setText(utf8, status);
            kept = keptWhole(*characters, room, [&](std::size_t from, std::size_t to) {
                return measuredUTF8(read.substr(from, to - from), measure);
            });
            // The iterator keeps the text it was given, which goes now.
            characters->setText(icu::UnicodeString());
            utext_close(utf8);
            return kept;
        }
        utext_close(utf8);
    }
    // Without the break rules, whole code points.
    while (kept < read.size()) {
        std::size_t next = kept + 1;
        while (next < read.size() && (static_cast<unsigned char>(read[next]) & 0xC0) == 0x80) ++next;
        const std::size_t cost = measuredUTF8(read.substr(kept, next - kept), measure);
        if (used + cost > room) break;
        used += cost;
        kept = next;
    }
    return kept;
}

Addition addition(std::u16string_view text, std::u16string_view replaced, std::u16string_view added,
                  Measure measure, std::size_t limit, const std::string& cut, const std::string& full) {
    if (added.empty()) return {0, std::nullopt};
    const std::size_t whole = measured(text, measure);
    const std::size_t staying = whole - std::min(whole, measured(replaced, measure));
    const std::size_t room = limit - std::min(limit, staying);
    Addition result;
    result.keptUnits = keptUnits(added, room, measure);
    if (result.keptUnits < added.size()) result.notice = result.keptUnits == 0 ? full : cut;
    return result;
}

}  // namespace

std::size_t keptUTF8Scalars(std::string_view text, std::size_t maximum) { return keptUTF8(text, maximum, Measure::scalars); }

std::size_t keptUTF8Bytes(std::string_view text, std::size_t maximum) { return keptUTF8(text, maximum, Measure::bytes); }

std::size_t utf8Bytes(std::u16string_view text) { return measured(text, Measure::bytes); }

std::size_t scalars(std::u16string_view text) { return measured(text, Measure::scalars); }

Addition fieldAddition(TextField field, std::u16string_view text, std::u16string_view replaced,
                       std::u16string_view added) {
    const TextFieldLimits::Row& row = TextFieldLimits::row(field);
    const auto limit = static_cast<std::size_t>(row.maximum);
    const Measure measure = row.measure == TextFieldLimits::Measure::bytes ? Measure::bytes : Measure::scalars;
    const std::string noun(row.noun);
    const std::string holds = "holds up to " + TextFieldLimits::grouped(row.maximum) +
                              (measure == Measure::bytes ? " bytes of text." : " characters.");
    return addition(text, replaced, added, measure, limit, "Cut to fit: a " + noun + " " + holds,
                    "The " + noun + " is full: it " + holds);
}

Addition summaryAddition(std::u16string_view text, std::u16string_view replaced, std::u16string_view added) {
    return fieldAddition(TextField::taskSummary, text, replaced, added);
}

Addition titleAddition(std::u16string_view text, std::u16string_view replaced, std::u16string_view added) {
    return fieldAddition(TextField::taskTitle, text, replaced, added);
}

AdditionRule ruleFor(TextField field) {
    return [field](std::u16string_view text, std::u16string_view replaced, std::u16string_view added) {
        return fieldAddition(field, text, replaced, added);
    };
}

}  // namespace dovede::TaskTextBounds
