#pragma once

#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityDeclarationRequest.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/projections/timeaway/AvailabilityDraftProblem.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The editor's draft of a period of time away. It speaks the user's language: the first
// day away and the first full day back, where the server keeps the first and the last day
// away. Edited only through `setFirstDayAway` and `setFirstFullDayBack`, the first day away
// always stays before the first full day back.
struct AvailabilityDraft {
    // The most days a period may span, from the first day away up to the first full day back.
    static constexpr int maximumSpanDays = 366;

    // The declaration being edited; none for a new period.
    std::optional<UUID> editingID;
    // None until the user chooses a reason.
    std::optional<AvailabilityKind> kind;
    AvailabilityMode availability = AvailabilityMode::unavailable;
    CalendarDay firstDayAway;
    CalendarDay firstFullDayBack;

    // A fresh period from today to tomorrow, with no reason.
    static AvailabilityDraft fresh(const CalendarDay& today);
    // The declaration opened for editing.
    static AvailabilityDraft editing(const PersonAvailabilityDeclaration& declaration);

    bool isEditing() const { return editingID.has_value(); }
    CalendarDay lastDayAway() const { return firstFullDayBack.adding(-1); }
    // The days away, both ends inclusive; none when the last day away is before the first.
    std::optional<std::pair<CalendarDay, CalendarDay>> coveredDays() const;
    // The request as it stands, unchecked; none without a reason.
    std::optional<AvailabilityDeclarationRequest> request() const;

    // Takes the reason; a different reason also brings its usual availability, the same
    // reason again keeps an availability the user chose.
    void choose(AvailabilityKind reason);
    // Moves the first full day back after the day when it is not already after it.
    void setFirstDayAway(const CalendarDay& day);
    // Moves the first day away before the day when it is not already before it.
    void setFirstFullDayBack(const CalendarDay& day);

    // The request to send, or the first problem in the order the user is told them.
    std::expected<AvailabilityDeclarationRequest, AvailabilityDraftProblem> validatedRequest(
        const CalendarDay& today, const std::vector<PersonAvailabilityDeclaration>& existing) const;
    std::optional<AvailabilityDraftProblem> problem(const CalendarDay& today,
                                                    const std::vector<PersonAvailabilityDeclaration>& existing) const;

    friend bool operator==(const AvailabilityDraft&, const AvailabilityDraft&) = default;
};

}  // namespace dovede
