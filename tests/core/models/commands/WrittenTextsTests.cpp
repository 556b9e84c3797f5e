#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/commands/WrittenTexts.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/TextFieldLimits.hpp"
#include "support/CommandEventSamples.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace written_texts_tests {

using Json = nlohmann::json;
namespace samples = testing::samples;

// A text past every bound, long or short.
const std::string overlong(70'000, 'x');

// A string somewhere in a command's or event's JSON: where it is, and whether a name on the
// way marks it as an identifier.
struct Leaf {
    std::string path;
    bool identifier = false;
};

void collect(const Json& value, const std::string& path, bool identifier, std::vector<Leaf>& out) {
    if (value.is_string()) {
        out.push_back({path, identifier});
    } else if (value.is_object()) {
        for (auto member = value.begin(); member != value.end(); ++member) {
            const std::string& key = member.key();
            const bool names = key == "id" || key == "createdBy" || key.find("ID") != std::string::npos;
            collect(member.value(), path + "/" + key, identifier || names, out);
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            collect(value[index], path + "/" + std::to_string(index), identifier, out);
        }
    }
}

// Texts that other rules bound: a person's record (the person rules), a file's name and
// type (the attachment upload's), an agent's report (the agent tools').
bool boundElsewhere(const std::string& path) {
    for (const char* prefix : {"/upsertPerson/", "/renamePerson/", "/personUpserted/", "/workspaceLoaded/people/",
                               "/addAttachment/attachment/", "/attachmentAdded/attachment/",
                               "/attachmentStoragePromoted/attachment/", "/agentTaskUpdated/"}) {
        if (path.starts_with(prefix)) return true;
    }
    return false;
}

// Every text of every case, made too long one at a time: either the case no longer keeps
// it (the text was a date or a word of a vocabulary), or the bounds refuse it, or another
// rule bounds it. A new text in a command or an event fails here until it has its field.
template <typename Value>
void expectEveryTextBounded(const std::vector<Value>& values, const std::function<std::vector<WrittenTexts::Written>(const Value&)>& texts) {
    std::set<std::string> checked;
    for (const auto& value : values) {
        const Json encoded = json::encode(value);
        std::vector<Leaf> leaves;
        collect(encoded, "", false, leaves);
        for (const auto& leaf : leaves) {
            if (leaf.identifier || boundElsewhere(leaf.path)) continue;
            SCOPED_TRACE(leaf.path);
            Json changed = encoded;
            changed[Json::json_pointer(leaf.path)] = overlong;
            const auto decoded = json::decode<Value>(changed);
            // Not kept: the text was a date or a word of a vocabulary, read as such.
            if (!decoded || json::encode(*decoded).dump().find(overlong) == std::string::npos) continue;
            EXPECT_TRUE(WrittenTexts::fault(texts(*decoded)).has_value()) << "a text without a bound";
            checked.insert(leaf.path);
        }
    }
    EXPECT_FALSE(checked.empty());
}

TEST(WrittenTexts, EveryTextOfEveryCommandHasABound) {
    const auto commands = samples::everyCommand();
    ASSERT_EQ(commands.size(), WorkspaceCommand::caseCount);
    expectEveryTextBounded<WorkspaceCommand>(commands, &WrittenTexts::ofCommand);
}

TEST(WrittenTexts, EveryTextOfEveryEventHasABound) {
    const auto events = samples::everyEvent();
    ASSERT_EQ(events.size(), WorkspaceEvent::caseCount);
    expectEveryTextBounded<WorkspaceEvent>(events, &WrittenTexts::ofEvent);
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

TEST(TextFieldLimits, ShortTextsCountCharactersAndLongOnesBytes) {
    struct Case {
        TextField field;
        bool isLong;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {TextField::taskTitle, false, "A task's title can hold at most 1,000 characters."},
        {TextField::taskSummary, true, "A task's summary can hold at most 65,536 bytes of text."},
        {TextField::suggestedRecovery, false, "A task's suggested recovery can hold at most 1,000 characters."},
        {TextField::blockerReason, false, "A blocker's reason can hold at most 1,000 characters."},
        {TextField::blockerWho, false, "The person a blocker waits on can hold at most 1,000 characters."},
        {TextField::blockerWhat, false, "What a blocker waits for can hold at most 1,000 characters."},
        {TextField::assumptionTitle, false, "An assumption's title can hold at most 1,000 characters."},
        {TextField::assumptionDescription, true, "An assumption's description can hold at most 65,536 bytes of text."},
        {TextField::comment, false, "A comment can hold at most 1,000 characters."},
        {TextField::challengeReason, false, "A challenge's reason can hold at most 1,000 characters."},
        {TextField::assumptionNote, false, "A note on an assumption can hold at most 1,000 characters."},
        {TextField::meetingTitle, false, "A meeting's title can hold at most 1,000 characters."},
        {TextField::meetingSummary, true, "A meeting's summary can hold at most 65,536 bytes of text."},
    };
    ASSERT_EQ(cases.size(), TextFieldLimits::table.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        // Two bytes a character: a short text's bound counts characters, a long one's bytes.
        const std::string atBound = c.isLong ? repeated("\u00E9", 32'768) : repeated("\u00E9", 1'000);
        const std::string oneMore = c.isLong ? atBound + "a" : repeated("a", 1'001);
        EXPECT_TRUE(TextFieldLimits::fits(c.field, atBound));
        EXPECT_FALSE(TextFieldLimits::fits(c.field, oneMore));
        EXPECT_EQ(TextFieldLimits::sentence(c.field), c.sentence);
        EXPECT_EQ(WrittenTexts::fault({{c.field, oneMore}}), c.sentence);
    }
}

// A reason composed from whom a blocker waits on holds the kind's own words before a name
// of up to the bound; commands count texts as the reducer keeps them, trimmed.
TEST(WrittenTexts, AComposedReasonCountsOnlyItsNameAndCommandsCountTrimmedText) {
    using C = WorkspaceCommand;
    const std::string name = repeated("n", 1'000);
    const auto id = samples::commandID();
    struct Case {
        std::string name;
        WorkspaceCommand command;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a review reason naming 1,000 characters",
         C::UpdateBlocker{id, samples::item(), BlockerKind::review, "Review needed from " + name, std::nullopt}, false},
        {"a meeting reason naming 1,001",
         C::UpdateBlocker{id, samples::item(), BlockerKind::meeting, "Meeting required with " + name + "n", std::nullopt},
         true},
        {"a dependency reason with the review words",
         C::UpdateBlocker{id, samples::item(), BlockerKind::dependency, "Review needed from " + name, std::nullopt}, true},
        {"a comment padded with spaces", C::CommentOnAssumption{id, AssumptionID("a"), std::nullopt, "  " + name + "\n"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrittenTexts::fault(WrittenTexts::ofCommand(c.command)).has_value(), c.refused);
    }
}

}  // namespace written_texts_tests
}  // namespace dovede
