/*
 * Checks the texts about syncing: ages such as "1m ago", device labels, the freshness chip, and
 * the sentence for a write that the server refused. The ages come first because the chip builds on
 * them: an UpToDate phase carries a moment, and its label is that moment's age after "Updated".
 * The refusal tests cover both the wording and the handling of foreign text placed inside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/text/RelativeAge.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/projections/sync/SyncFreshnessChipPresentation.hpp"

namespace dovede {
namespace sync_copy_tests {

// A fixed moment, passed in wherever an age is worked out, so the results do not depend on the
// clock.
const Instant now = Instant::fromUnixSeconds(1'700'000'000.0);

TEST(SyncCopy, RelativeAgesCountWholeUnitsTowardZero) {
    // Fractions are dropped, never rounded up: 119.9 seconds is still one minute, and 172799, a
    // second short of two days, is still one day. Days are the largest unit, so 1000 days stays
    // "1000d ago".
    const std::vector<std::pair<double, std::string>> cases{
        {0, "just now"},          {59.9, "just now"},      {60, "1m ago"},         {119.9, "1m ago"},
        {3599, "59m ago"},        {3600, "1h ago"},        {86399, "23h ago"},     {86400, "1d ago"},
        {172799, "1d ago"},       {400 * 86400.0, "400d ago"}, {1000 * 86400.0, "1000d ago"},
        {-600, "just now"},  // a moment in the future
    };
    for (const auto& [elapsed, text] : cases) {
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(relativeAge(now.addingSeconds(-elapsed), now), text);
    }
}

// Each age's words last until the next whole unit; a moment in the future reads "just now"
// until a minute after it.
TEST(SyncCopy, AnAgeChangesItsWordsAtTheNextWholeUnit) {
    // The second figure is the wait in seconds. At 7000 the age reads 1h and changes at 7200, so
    // 200 remain; at 90'000 it reads 1d and changes at 172'800, so 82'800 remain. A moment 30
    // seconds ahead needs those 30 and then a full minute, hence 90.
    const std::vector<std::pair<double, double>> cases{
        {0, 60},           {59.5, 0.5},       {60, 60},       {61, 59},        {3599, 1},
        {3600, 3600},      {7000, 200},       {86'400, 86'400}, {90'000, 82'800}, {-30, 90},
    };
    for (const auto& [elapsed, wait] : cases) {
        SCOPED_TRACE(elapsed);
        const Instant moment = now.addingSeconds(-elapsed);
        EXPECT_NEAR(secondsUntilRelativeAgeChanges(moment, now), wait, 1e-6);
        // Tests both sides of the boundary: the words differ once the wait is over and are still
        // the same a hundredth of a second earlier. A wait that is too short or too long fails one
        // of the two.
        EXPECT_NE(relativeAge(moment, now.addingSeconds(wait)), relativeAge(moment, now));
        EXPECT_EQ(relativeAge(moment, now.addingSeconds(wait - 0.01)), relativeAge(moment, now));
    }
}

TEST(SyncCopy, DeviceLabelsTakeTheNounAsGiven) {
    EXPECT_EQ(SyncCopy::deviceLocalLabel("computer"), "On this computer");
    EXPECT_EQ(SyncCopy::personalBindingLabel("computer"), "Personal \u00b7 this computer");
    // An empty noun is neither replaced nor trimmed away, so the label ends in a space.
    EXPECT_EQ(SyncCopy::deviceLocalLabel(""), "On this ");
    EXPECT_EQ(SyncCopy::personalBindingLabel(""), "Personal \u00b7 this ");
}

TEST(SyncFreshnessChipPresentation, EachPhaseHasItsLabelSymbolAndTone) {
    struct Case {
        const char* name;
        SyncFreshnessPhase phase;
        std::optional<SyncFreshnessChipLook> look;
    };
    // Twelve times 60 seconds gives "12m ago". Syncing is the one visible phase without a symbol
    // and the one with the flag set. The spoken text is the label after "Sync status: ", and idle
    // has no look at all.
    const std::vector<Case> cases{
        {"up to date just now",
         {SyncFreshnessPhase::UpToDate{now}},
         SyncFreshnessChipLook{"Updated just now", "checkmark.circle.fill", false, DovedeColor::positive,
                               "Sync status: Updated just now"}},
        {"up to date a while ago",
         {SyncFreshnessPhase::UpToDate{now.addingSeconds(-12 * 60)}},
         SyncFreshnessChipLook{"Updated 12m ago", "checkmark.circle.fill", false, DovedeColor::positive,
                               "Sync status: Updated 12m ago"}},
        {"syncing",
         {SyncFreshnessPhase::Syncing{}},
         SyncFreshnessChipLook{"Syncing\u2026", std::nullopt, true, DovedeColor::info, "Sync status: Syncing\u2026"}},
        {"offline",
         {SyncFreshnessPhase::OfflineRetrying{}},
         SyncFreshnessChipLook{"Offline \u2014 retrying", "wifi.slash", false, DovedeColor::critical,
                               "Sync status: Offline \u2014 retrying"}},
        {"idle", {SyncFreshnessPhase::Idle{}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncFreshnessChipPresentation::look(c.phase, now), c.look);
        // The plain chip text must equal the label of the look, so the two sources cannot drift
        // apart.
        EXPECT_EQ(SyncCopy::freshnessChip(c.phase, now), c.look ? std::optional(c.look->label) : std::nullopt);
    }
    // tone must answer for each phase, so idle has a colour here although look returns nothing for
    // it.
    EXPECT_EQ(SyncFreshnessChipPresentation::tone({SyncFreshnessPhase::Idle{}}), DovedeColor::inkFaint);
}

// A write the server found invalid is a refusal with its reason and what to do next, never
// a write whose arrival is in doubt, to be sent again as it was.
TEST(SyncCopy, AServerRefusalSaysItWasRefusedWhyAndWhatToDo) {
    struct Case {
        const char* name;
        std::string_view serverMessage;
        std::string sentence;
    };
    // The reason is trimmed and set in an isolate. A reason with its own closing mark keeps it
    // inside the isolate and gets no second one; otherwise a full stop is added after U+2069. A
    // reason of blanks is dropped together with the colon before it.
    const std::vector<Case> cases = {
        {"the server's reason", "Person not found: person.cara.",
         "The server refused this change, so it was not saved: \u2068Person not found: person.cara.\u2069 Change it and "
         "save it again."},
        {"a reason without a full stop, with blanks around it", "  Title cannot be empty  ",
         "The server refused this change, so it was not saved: \u2068Title cannot be empty\u2069. Change it and save it "
         "again."},
        {"a question keeps its mark", "Which task?",
         "The server refused this change, so it was not saved: \u2068Which task?\u2069 Change it and save it again."},
        {"no reason given", "   ", "The server refused this change, so it was not saved. Change it and save it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sentence = SyncCopy::serverRefusedWrite(c.serverMessage);
        EXPECT_EQ(sentence, c.sentence);
        EXPECT_EQ(sentence.find("could not confirm"), std::string::npos);
        EXPECT_EQ(sentence.find("Try again"), std::string::npos);
    }
}

// The reason is the server's text: nothing in it may turn the app's own words around it
// (an override would have the closing words read as though the change was saved), and a
// long one is cut.
TEST(SyncCopy, AServerRefusalsReasonCannotReorderOrFloodTheSentence) {
    // Both control characters are replaced by their code in brackets: U+202E becomes "[U+202E]"
    // and the escape character "[U+001B]". The "[2J" after the latter is ordinary text and stays,
    // but without the escape character it no longer forms a terminal command.
    const std::string sentence = SyncCopy::serverRefusedWrite("No\u202E .devas saw ti\x1b[2J");
    EXPECT_EQ(sentence,
              "The server refused this change, so it was not saved: \u2068No[U+202E] .devas saw ti[U+001B][2J\u2069. "
              "Change it and save it again.");
    EXPECT_EQ(sentence.find("\u202E"), std::string::npos);

    // The cut leaves exactly refusalReasonLimit characters and adds no ellipsis; the isolate is
    // still closed and the advice after it is kept whole.
    const std::string flooded = SyncCopy::serverRefusedWrite(std::string(100'000, 'x'));
    EXPECT_EQ(flooded, "The server refused this change, so it was not saved: \u2068" +
                           std::string(SyncCopy::refusalReasonLimit, 'x') + "\u2069. Change it and save it again.");
}

}  // namespace sync_copy_tests
}  // namespace dovede
