#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/models/connections/AgentProjectCreation.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/projections/connections/AgentReportingPolicy.hpp"
#include "core/projections/timeaway/TimeAwayPolicy.hpp"

namespace dovede {
namespace server_messages_in_sentences_tests {

// A server's message made to take over the sentence it is set into: a right-to-left
// override, a terminal escape, and a million bytes after them.
const std::string hostile = "Refused\u202E\x1B[2J" + std::string(1'000'000, 'x');
// How every sentence holds it: in an isolate, its controls written out, cut with a mark.
const std::string heldStart = "\u2068Refused[U+202E][U+001B][2Jxxx";
const std::string heldEnd = "x\u2026\u2069";

// Wherever a server's own words reach a sentence of the app (as the whole sentence, or set
// into one of its own), they are isolated and bounded as a refusal's reason is: the app's
// words around them keep their order, and a page sent as a reason is never laid out whole.
TEST(ServerMessagesInSentences, AServersMessageIsIsolatedAndBoundedInEverySentence) {
    const std::vector<std::pair<std::string, SharedWorkspaceAPIError>> errors = {
        {"an invalid command", SharedWorkspaceAPIError::commandInvalid(hostile)},
        {"a rule's refusal", SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::ownerRequired, hostile)},
        {"another status", SharedWorkspaceAPIError::server(500, hostile)},
    };
    struct Sentence {
        std::string name;
        std::function<std::string(const SharedWorkspaceAPIError&)> of;
        // The app's own words before the message.
        std::string before;
    };
    const std::vector<Sentence> sentences = {
        {"the error's description", [](const auto& error) { return error.errorDescription().value_or(""); }, ""},
        {"agent reporting's sentence", [](const auto& error) { return AgentReportingPolicy::sentence(error); }, ""},
        {"created here without reporting",
         [](const auto& error) {
             return AgentProjectCreation::createdWithoutReporting(AgentReportingPolicy::sentence(error))
                 .connectSheetOutcome("Launch")
                 .message.value_or("");
         },
         "\u201C\u2068Launch\u2069\u201D was created, but agent reporting couldn't be turned on yet: "},
        {"created elsewhere without reporting",
         [](const auto& error) {
             return AgentConnectionsCopy::createdElsewhereWithoutReporting("Launch", AgentReportingPolicy::sentence(error));
         },
         "\u201C\u2068Launch\u2069\u201D was created, but agent reporting couldn't be turned on: "},
        {"time away's sentence", [](const auto& error) { return TimeAwayPolicy::sentence(error); }, ""},
        {"a shared write's sentence", [](const auto& error) { return SharedWriteError{error}.sentence(); }, ""},
    };
    for (const auto& [kind, error] : errors) {
        for (const auto& sentence : sentences) {
            SCOPED_TRACE(kind + " in " + sentence.name);
            const std::string text = sentence.of(error);
            EXPECT_TRUE(text.starts_with(sentence.before + heldStart)) << text.substr(0, 300);
            EXPECT_NE(text.find(heldEnd), std::string::npos) << text.substr(0, 300);
            EXPECT_EQ(text.find("\u202E"), std::string::npos);
            EXPECT_EQ(text.find('\x1B'), std::string::npos);
            EXPECT_LT(text.size(), 2'000U);
        }
    }
}

// A short message stays whole, in its isolate; one of nothing but white space is no
// sentence, so each of them says its own instead.
TEST(ServerMessagesInSentences, AShortMessageIsKeptWholeAndABlankOneGivesWayToTheAppsOwn) {
    const auto error = SharedWorkspaceAPIError::server(503, "  Try again shortly.\n");
    EXPECT_EQ(error.errorDescription(), "\u2068Try again shortly.\u2069");
    const auto blank = SharedWorkspaceAPIError::server(503, " \n ");
    EXPECT_EQ(SharedWriteError{blank}.sentence(), "The operation couldn't be completed.");
}

}  // namespace server_messages_in_sentences_tests
}  // namespace dovede
