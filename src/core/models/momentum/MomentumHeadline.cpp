/*
 * Words the held situation as an optional emphasised lead and a remainder. sentence() tries the
 * alternatives in turn, and its last return serves NoActiveTasks. Only the stuck case fills the
 * emphasis, and it takes its remainder from headlineOldestClause. Task counts go through spelled,
 * while waiting days stay in digits.
 */
#include "core/models/momentum/MomentumHeadline.hpp"

#include <array>
#include <string_view>

namespace dovede {

namespace {

std::string headlineOldestClause(std::int64_t count, const TaskFlowStall& oldest) {
    const std::string phrase = oldest.headlinePhrase();
    // Without a known wait there is no duration to word. This return also guards the dereference
    // of waitingDays below.
    if (!oldest.waitingDays) {
        return (count == 1 ? "It's waiting on " : "The oldest is waiting on ") + phrase + ".";
    }
    const std::string lead = count == 1 ? "It's waited" : "The oldest has waited";
    const std::int64_t days = *oldest.waitingDays;
    if (days == 1) return lead + " 1 day on " + phrase + ".";
    // Whole days are stored, so 0 reads as "less than a day" instead of "0 days".
    if (days == 0) return lead + " less than a day on " + phrase + ".";
    return lead + " " + std::to_string(days) + " days on " + phrase + ".";
}

}  // namespace

std::string MomentumHeadline::spelled(std::int64_t number, bool capitalized) {
    static constexpr std::array<std::string_view, 9> words{"one", "two",   "three", "four", "five",
                                                           "six", "seven", "eight", "nine"};
    // Keeps the index number - 1 within 0 to 8; 0, negatives and 10 upwards come out in digits.
    if (number < 1 || number > 9) return std::to_string(number);
    std::string word(words[static_cast<std::size_t>(number - 1)]);
    // Works because each word starts with a plain lowercase ASCII letter: "three" becomes "Three".
    if (capitalized) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

MomentumHeadline::Sentence MomentumHeadline::sentence() const {
    if (const auto* moving = std::get_if<AllMoving>(&value)) {
        if (moving->activeCount == 1) return {std::nullopt, "Everything's active. Your only task is unblocked."};
        return {std::nullopt, "Everything's active. All " + spelled(moving->activeCount, false) +
                                  " tasks are unblocked."};
    }
    if (const auto* stuck = std::get_if<Stuck>(&value)) {
        std::string emphasis =
            stuck->count == 1 ? std::string("One task is stuck.") : spelled(stuck->count, true) + " tasks are stuck.";
        // With a count of 3 and an oldest wait of 2 days, the parts are "Three tasks are stuck."
        // and "The oldest has waited 2 days on …".
        return {std::move(emphasis), headlineOldestClause(stuck->count, stuck->oldest)};
    }
    if (const auto* waiting = std::get_if<AllWaitingOnYou>(&value)) {
        if (waiting->count == 1) return {std::nullopt, "One task is waiting on you."};
        return {std::nullopt, spelled(waiting->count, true) + " tasks are waiting on you."};
    }
    return {std::nullopt, "No active tasks. Add work to start tracking momentum."};
}

}  // namespace dovede
