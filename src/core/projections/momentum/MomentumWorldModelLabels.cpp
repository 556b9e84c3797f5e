/*
 * Turns server codes into display text by an exact lookup in a fixed table, with a fallback that
 * reshapes the code itself. Each public lookup pairs one table with one fallback, so an unknown
 * code still yields readable text instead of an error. Nothing is stored or changed between calls.
 */
#include "core/projections/momentum/MomentumWorldModelLabels.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace dovede::MomentumWorldModelLabels {

namespace {

using LabelRow = std::pair<std::string_view, std::string_view>;

// Several codes share a label, among them singular and plural spellings, so a label cannot be
// turned back into its code. Matching is case-sensitive.
constexpr std::array reasonLabels{
    LabelRow{"aging_blocker", "Long wait"},
    LabelRow{"aging_blockers", "Long wait"},
    LabelRow{"many_people_affected", "Multiple people affected"},
    LabelRow{"affected_people", "Multiple people affected"},
    LabelRow{"review_waiting", "Review queue"},
    LabelRow{"review_queue", "Review queue"},
    LabelRow{"dependency_wait", "Dependency wait"},
    LabelRow{"dependency_waits", "Dependency wait"},
    LabelRow{"decision_wait", "Decision wait"},
    LabelRow{"decision_waits", "Decision wait"},
    LabelRow{"meeting_coordination", "Meeting coordination"},
    LabelRow{"downstream_risk", "Downstream work at risk"},
    LabelRow{"downstream_work_at_risk", "Downstream work at risk"},
};

constexpr std::array trendLabels{
    LabelRow{"rising", "Pressure rising"},
    LabelRow{"falling", "Pressure easing"},
    LabelRow{"steady", "Pressure steady"},
};

// "0" and "1" read the same as their fallback would; the other rows differ from it, as "2_to_4"
// gives "2-4" here but would fall back to "2 to 4".
constexpr std::array bucketLabels{
    LabelRow{"0", "0"},
    LabelRow{"1", "1"},
    LabelRow{"2_to_4", "2-4"},
    LabelRow{"5_to_9", "5-9"},
    LabelRow{"10_plus", "10+"},
    LabelRow{"days_0_to_2", "0-2 days"},
    LabelRow{"days_3_to_7", "3-7 days"},
    LabelRow{"days_8_plus", "8+ days"},
};

constexpr std::array privacyReasonLabels{
    LabelRow{"cohort_below_k", "Suppressed by privacy minimum"},
    LabelRow{"subject_read_denied", "Some pressure signals denied"},
    LabelRow{"pending_privacy_invalidation", "Privacy refresh pending"},
    LabelRow{"world_model_tenant_missing", "Workspace momentum signals not available"},
};

// Returns a pointer into the table, or null for a code not in it. The pointer stays valid because
// the tables live as long as the program.
template <std::size_t N>
const std::string_view* labelFor(const std::array<LabelRow, N>& table, std::string_view code) {
    for (const auto& row : table) {
        if (row.first == code) return &row.second;
    }
    return nullptr;
}

}  // namespace

std::string spaced(std::string_view code) {
    std::string text(code);
    for (auto& c : text) {
        if (c == '_') c = ' ';
    }
    return text;
}

// Lower-cases the rest of each word too, so "review_SLA" becomes "Review Sla". Adjacent
// underscores stay as adjacent blanks, and an empty code gives empty text.
std::string capitalised(std::string_view code) {
    std::string text = spaced(code);
    bool wordStart = true;
    for (auto& c : text) {
        // The character functions need a non-negative value, which a plain char may not be.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = false;
    }
    return text;
}

// "aging_blocker" gives "Long wait"; a code outside the table such as "late_reply" gives "Late
// Reply".
std::string reason(std::string_view code) {
    const auto* label = labelFor(reasonLabels, code);
    return label ? std::string(*label) : capitalised(code);
}

std::string trend(std::string_view code) {
    const auto* label = labelFor(trendLabels, code);
    return label ? std::string(*label) : capitalised(code);
}

// Falls back to spacing alone, so the letters of an unknown range keep their case: "days_9_plus"
// gives "days 9 plus".
std::string bucket(std::string_view code) {
    const auto* label = labelFor(bucketLabels, code);
    return label ? std::string(*label) : spaced(code);
}

std::string privacyReason(std::string_view code) {
    const auto* label = labelFor(privacyReasonLabels, code);
    return label ? std::string(*label) : capitalised(code);
}

}  // namespace dovede::MomentumWorldModelLabels
