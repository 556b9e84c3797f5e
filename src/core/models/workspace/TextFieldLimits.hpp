#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/models/workspace/TextField.hpp"
#include "core/models/workspace/WorkItemTextLimits.hpp"

// How long each text a teammate writes may be, on every road that writes one (the editors,
// the server's commands, uploaded histories, imports, agents, the world-model ingest): short
// texts as a task's title, long ones as its summary. A teammate's window lays out what the
// server keeps, so nothing longer is taken; a stored history holding longer text still
// loads, and only new text is held to the bounds.
namespace dovede::TextFieldLimits {

enum class Measure : std::uint8_t { scalars, bytes };

// Whether a field's text may run over several lines: its editor takes Return (and a paste
// or an import may bring line breaks and tabs), or it is one line (a person's name).
enum class Lines : std::uint8_t { one, many };

struct Row {
    TextField field;
    // The field at the head of a sentence: "A blocker's reason".
    std::string_view name;
    // The field as its editor names it: "reason" ("Cut to fit: a reason holds …").
    std::string_view noun;
    Measure measure;
    std::int64_t maximum;
    Lines lines = Lines::many;
};

// A short text: the Unicode scalars (code points) of a task's title.
inline constexpr std::int64_t shortTextScalars = WorkItemTextLimits::maximumTitleScalars;
// A long text: the UTF-8 bytes of a task's summary.
inline constexpr std::int64_t longTextBytes = WorkItemTextLimits::maximumSummaryBytes;

// One row for every field, in the order of TextField.
inline constexpr std::array table{
    Row{TextField::taskTitle, "A task's title", "title", Measure::scalars, shortTextScalars},
    Row{TextField::taskSummary, "A task's summary", "summary", Measure::bytes, longTextBytes},
    Row{TextField::suggestedRecovery, "A task's suggested recovery", "suggested recovery", Measure::scalars,
        shortTextScalars},
    Row{TextField::blockerReason, "A blocker's reason", "reason", Measure::scalars, shortTextScalars},
    Row{TextField::blockerWho, "The person a blocker waits on", "name", Measure::scalars, shortTextScalars, Lines::one},
    Row{TextField::blockerWhat, "What a blocker waits for", "description", Measure::scalars, shortTextScalars},
    Row{TextField::assumptionTitle, "An assumption's title", "title", Measure::scalars, shortTextScalars},
    Row{TextField::assumptionDescription, "An assumption's description", "description", Measure::bytes, longTextBytes},
    Row{TextField::comment, "A comment", "comment", Measure::scalars, shortTextScalars},
    Row{TextField::challengeReason, "A challenge's reason", "reason", Measure::scalars, shortTextScalars},
    Row{TextField::assumptionNote, "A note on an assumption", "note", Measure::scalars, shortTextScalars},
    Row{TextField::meetingTitle, "A meeting's title", "title", Measure::scalars, shortTextScalars},
    Row{TextField::meetingSummary, "A meeting's summary", "summary", Measure::bytes, longTextBytes},
};

constexpr const Row& row(TextField field) { return table[static_cast<std::size_t>(field)]; }

// The text's measure by the row's rule.
inline std::int64_t measured(Measure measure, std::string_view text) {
    return static_cast<std::int64_t>(measure == Measure::bytes ? text.size() : WorkItemTextLimits::scalarCount(text));
}

inline bool fits(TextField field, std::string_view text) {
    const Row& limit = row(field);
    // No text of fewer bytes can pass either measure.
    if (static_cast<std::int64_t>(text.size()) <= limit.maximum) return true;
    return measured(limit.measure, text) <= limit.maximum;
}

// Whether the text holds a character no teammate's text keeps: a control character (C0,
// DEL, C1: NUL, ESC and the rest) other than the line breaks (LF, CR) and tab a field of
// many lines keeps, a line or paragraph separator in a field of one line, or a
// bidirectional embedding, override or isolate (which would turn the app's own words around
// the text). Bytes that are not UTF-8 are no characters here.
bool holdsRefusedControl(Lines lines, std::string_view text);
inline bool holdsRefusedControl(TextField field, std::string_view text) {
    return holdsRefusedControl(row(field).lines, text);
}
// "A comment cannot contain control characters or characters that change the direction of
// text."
std::string controlSentence(TextField field);

// "65,536": a limit as the sentences write it.
std::string grouped(std::int64_t number);
// "at most 1,000 characters" or "at most 65,536 bytes of text".
std::string bound(Measure measure, std::int64_t maximum);
// "A comment can hold at most 1,000 characters."
std::string sentence(TextField field);

}  // namespace dovede::TextFieldLimits
