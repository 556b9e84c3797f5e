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

struct Row {
    TextField field;
    // The field at the head of a sentence: "A blocker's reason".
    std::string_view name;
    // The field as its editor names it: "reason" ("Cut to fit: a reason holds …").
    std::string_view noun;
    Measure measure;
    std::int64_t maximum;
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
    Row{TextField::blockerWho, "The person a blocker waits on", "name", Measure::scalars, shortTextScalars},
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

// "65,536": a limit as the sentences write it.
std::string grouped(std::int64_t number);
// "at most 1,000 characters" or "at most 65,536 bytes of text".
std::string bound(Measure measure, std::int64_t maximum);
// "A comment can hold at most 1,000 characters."
std::string sentence(TextField field);

}  // namespace dovede::TextFieldLimits
