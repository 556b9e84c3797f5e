#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/agents/AgentOwnerTone.hpp"
#include "core/models/agents/AgentWaitingTarget.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class ZonedCalendar;

// The owner-facing state of an agent task: what is going on with it and whether its
// owner must act. Derived when a task of the agents board is built; never stored.
struct AgentOwnerState {
    struct NeedsYou {
        // The first prompt with text, untrimmed; absent when every prompt is blank.
        std::optional<std::string> prompt;
        friend bool operator==(const NeedsYou&, const NeedsYou&) = default;
    };
    struct Blocked {
        // Shared with the blocker: a state is copied into every card that shows it.
        std::optional<SharedText> reason;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    struct Done {
        std::optional<Instant> completedAt;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Available {
        std::optional<AgentUnclaimed::How> how;
        // The owner-facing name of the agent that held the task.
        std::string agent;
        std::optional<std::string> summary;
        friend bool operator==(const Available&, const Available&) = default;
    };
    struct Reopened {
        friend bool operator==(const Reopened&, const Reopened&) = default;
    };
    struct Failed {
        std::optional<std::string> summary;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Cancelled {
        std::optional<std::string> summary;
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };
    struct Stale {
        // The agent's last own report.
        Instant lastReportedAt;
        std::optional<std::int64_t> promisedWithinMinutes;
        friend bool operator==(const Stale&, const Stale&) = default;
    };
    struct Waiting {
        std::optional<AgentWaitingTarget> on;
        friend bool operator==(const Waiting&, const Waiting&) = default;
    };
    struct Working {
        friend bool operator==(const Working&, const Working&) = default;
    };
    struct Testing {
        friend bool operator==(const Testing&, const Testing&) = default;
    };
    struct Deploying {
        friend bool operator==(const Deploying&, const Deploying&) = default;
    };
    struct Planning {
        friend bool operator==(const Planning&, const Planning&) = default;
    };
    struct OtherActivity {
        // The activity word exactly as the agent reported it.
        std::string activity;
        friend bool operator==(const OtherActivity&, const OtherActivity&) = default;
    };
    struct Started {
        friend bool operator==(const Started&, const Started&) = default;
    };
    struct Queued {
        friend bool operator==(const Queued&, const Queued&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };

    using Value = std::variant<NeedsYou, Blocked, Done, Available, Reopened, Failed, Cancelled, Stale, Waiting,
                               Working, Testing, Deploying, Planning, OtherActivity, Started, Queued, Idle>;
    Value value;

    // What the board knows about the task being blocked.
    struct Blockage {
        struct IsBlocked {
            std::optional<SharedText> reason;
            friend bool operator==(const IsBlocked&, const IsBlocked&) = default;
        };
        struct Clear {
            friend bool operator==(const Clear&, const Clear&) = default;
        };
        std::variant<IsBlocked, Clear> value;
        static Blockage blocked(std::optional<SharedText> reason) { return {IsBlocked{std::move(reason)}}; }
        static Blockage clear() { return {Clear{}}; }
        friend bool operator==(const Blockage&, const Blockage&) = default;
    };

    // How a day text names the day of an instant.
    enum class DayWord : std::uint8_t { today, yesterday, writtenOut };

    // The report window of an agent that promised none, in seconds and in minutes.
    static constexpr double staleAfter = 21600;
    static constexpr std::int64_t defaultReportWithinMinutes = 360;
    // How old the last project update may be before a stale note says the silence came
    // before it; the board also rebuilds at this age.
    static constexpr double updateLagAllowance = 600;

    // The state, by the first rule that applies: open prompts, blockage, the Done lane,
    // no agent holding it, a reopen not yet picked up, a failed or cancelled attempt, a
    // running attempt silent past its window, the reported activity, a running attempt,
    // else queued (Backlog) or idle.
    static AgentOwnerState derive(WorkLane lane, const AgentWorkState& work, const std::vector<std::string>& prompts,
                                  const Blockage& blockage, std::optional<Instant> reportsKnownAt,
                                  const std::optional<AgentWaitingTarget>& waitingOn);
    // An activity word, lower-cased and compared exactly with the five known words;
    // anything else is kept as it was reported.
    static AgentOwnerState activityState(std::string_view activity);
    // The later of the work's last report and its session's.
    static Instant lastOwnReport(const AgentWorkState& work);
    // The promised report window in seconds, or `staleAfter`.
    static double reportWindow(const AgentWorkState& work);
    // "90 minutes", "1 hour", "2 hours".
    static std::string window(std::int64_t minutes);
    // "less than an hour", "1 hour", "5 hours", "3 days"; absent for a negative or
    // unnameable interval.
    static std::optional<std::string> span(double seconds);
    // Whether `of` lies on the day of `now`, the day before, or another day, by the
    // calendar's zone.
    static DayWord dayWord(Instant of, Instant now, const ZonedCalendar& calendar);
    // "today at 09:30", "yesterday at 17:05", or the abbreviated date with the time.
    static std::string day(Instant of, Instant now, const ZonedCalendar& calendar);

    std::string word() const;
    // Absent for done and queued, which cards show without a state line.
    std::optional<std::string> headingWord() const;
    std::optional<std::string> referent() const;
    AgentOwnerTone tone() const;
    // The sentence of the task detail; `reportsKnownAt` as in `derive`, `now` the board's
    // clock reading.
    std::optional<std::string> detailNote(std::optional<Instant> reportsKnownAt, Instant now,
                                          const ZonedCalendar& calendar) const;

    bool isNeedsYou() const { return std::holds_alternative<NeedsYou>(value); }
    bool isBlocked() const { return std::holds_alternative<Blocked>(value); }
    bool showsOnCard() const { return !std::holds_alternative<Queued>(value) && !std::holds_alternative<Done>(value); }
    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const AgentOwnerState&, const AgentOwnerState&) = default;
};

// "Reopened " and the day text of the reopening, then ".".
std::string reopenedLine(const AgentReopened& reopened, Instant now, const ZonedCalendar& calendar);

}  // namespace dovede
