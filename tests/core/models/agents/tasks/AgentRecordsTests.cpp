#include <gtest/gtest.h>

#include "core/models/agents/reports/AgentExecutionJson.hpp"
#include "core/models/agents/reports/AgentExecutorJson.hpp"
#include "core/models/agents/reports/AgentHandoffJson.hpp"
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"
#include "core/models/agents/reports/AgentOutputJson.hpp"
#include "core/models/agents/reports/AgentOutputLocatorJson.hpp"
#include "core/models/agents/tasks/AgentReopenNoteJson.hpp"
#include "core/models/agents/tasks/AgentReopenedJson.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/agents/reports/AgentUnclaimedJson.hpp"
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"
#include "support/AgentFixtures.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace agent_records_tests {

namespace agent = testing::agent;
using Kind = json::DecodingError::Kind;

TEST(AgentExecutor, ProviderKindAndOwnerNameFollowTheExactProviderText) {
    struct Case {
        std::optional<std::string> provider;
        AgentProvider kind;
        const char* ownerName;
    };
    const Case cases[] = {
        {"codex", AgentProvider::codex, "Codex"},
        {"claude", AgentProvider::claude, "Claude"},
        {"other", AgentProvider::other, "Build agent"},
        {"Codex", AgentProvider::other, "Build agent"},
        {" claude", AgentProvider::other, "Build agent"},
        {"", AgentProvider::other, "Build agent"},
        {std::nullopt, AgentProvider::unknown, "Build agent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider.value_or("<none>"));
        const AgentExecutor executor = agent::executor(c.provider);
        EXPECT_EQ(executor.providerKind(), c.kind);
        EXPECT_EQ(executor.ownerName(), c.ownerName);
    }
}

TEST(AgentExecution, ViewsAndJSONOfEachCase) {
    const auto notStarted = AgentExecution::notStarted();
    EXPECT_EQ(notStarted.attemptNumber(), 0);
    EXPECT_FALSE(notStarted.attemptID());
    const auto running = AgentExecution::running("a1", 2, agent::at());
    EXPECT_EQ(running.attemptID(), "a1");
    EXPECT_FALSE(running.finishSummary());
    const auto finished =
        AgentExecution::finished("a1", 2, agent::at(), agent::at(60), AgentAttemptOutcome::failed, "Broke");
    EXPECT_EQ(finished.finishSummary(), "Broke");
    EXPECT_EQ(finished.attemptNumber(), 2);

    EXPECT_EQ(testing::canonicalJSON(notStarted), R"({"notStarted":{}})");
    EXPECT_EQ(testing::canonicalJSON(running),
              R"({"running":{"id":"a1","number":2,"openedAt":"2026-05-22T12:00:00Z"}})");
    EXPECT_EQ(testing::canonicalJSON(finished),
              R"({"finished":{"endedAt":"2026-05-22T12:01:00Z","id":"a1","number":2,"openedAt":"2026-05-22T12:00:00Z","outcome":"failed","summary":"Broke"}})");
    for (const auto& execution : {notStarted, running, finished}) EXPECT_EQ(testing::roundTrip(execution), execution);

    // Nothing is judged: an end before the start and a number 0 read without complaint.
    auto odd = json::decodeText<AgentExecution>(
        R"({"finished":{"id":"","number":0,"openedAt":"2026-05-22T12:01:00Z","endedAt":"2026-05-22T12:00:00Z","outcome":"succeeded","summary":null},"x":1})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, AgentExecution::finished("", 0, agent::at(60), agent::at(), AgentAttemptOutcome::succeeded,
                                             std::nullopt));

    struct Failure {
        const char* text;
        Kind kind;
        const char* description;
    };
    const Failure failures[] = {
        {R"({})", Kind::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"running":{},"finished":{}})", Kind::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"notStarted":true})", Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found a boolean instead."},
        {R"({"running":{"id":"a","number":1}})", Kind::keyNotFound, R"(No value associated with key "openedAt".)"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.text);
        auto decoded = json::decodeText<AgentExecution>(f.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, f.kind);
        EXPECT_EQ(decoded.error().description, f.description);
    }
}

TEST(AgentHandoffReport, EmptinessCountsPresenceOnly) {
    EXPECT_TRUE(AgentHandoffReport{}.isEmpty());
    EXPECT_TRUE(AgentHandoffReport{.nextSteps = std::vector<std::string>{}}.isEmpty());
    EXPECT_FALSE(AgentHandoffReport{.notes = ""}.isEmpty());
    EXPECT_FALSE(AgentHandoffReport{.branch = ""}.isEmpty());

    auto decoded = json::decodeText<AgentHandoffReport>(R"({"branch":null,"nextSteps":[],"x":1})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, AgentHandoffReport{.nextSteps = std::vector<std::string>{}});
    EXPECT_EQ(testing::canonicalJSON(*decoded), R"({"nextSteps":[]})");
    EXPECT_EQ(testing::decodingFailure<AgentHandoffReport>(R"({"nextSteps":["a",1]})"),
              "Expected to decode String but found a number instead.");
}

TEST(AgentHandoff, StampsAreRequiredAndTheReportIsTheSixFields) {
    const AgentHandoff handoff{"b", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "n", agent::at(), 0};
    EXPECT_EQ(testing::canonicalJSON(handoff),
              R"({"attemptNumber":0,"branch":"b","notes":"n","reportedAt":"2026-05-22T12:00:00Z"})");
    EXPECT_EQ(testing::roundTrip(handoff), handoff);
    EXPECT_FALSE(handoff.report().nextSteps);
    EXPECT_EQ(handoff.report(), (AgentHandoffReport{.branch = "b", .notes = "n"}));
    EXPECT_EQ(testing::decodingFailure<AgentHandoff>(R"({"attemptNumber":1})"),
              R"(No value associated with key "reportedAt".)");
    EXPECT_EQ(testing::decodingFailure<AgentHandoff>(R"({"reportedAt":"2026-05-22T12:00:00Z","attemptNumber":null})"),
              "Expected value but found null instead.");
}

TEST(AgentCheckpointStatus, OwnerTitlesAndMarks) {
    EXPECT_EQ(ownerTitle(AgentCheckpointStatus::pending), "Not started");
    EXPECT_EQ(ownerTitle(AgentCheckpointStatus::working), "Working");
    EXPECT_EQ(ownerTitle(AgentCheckpointStatus::completed), "Completed");
    EXPECT_EQ(ownerTitle(AgentCheckpointStatus::skipped), "Skipped");
    for (auto status : allCases<AgentCheckpointStatus>()) {
        EXPECT_EQ(showsTitleBesideMark(status), status != AgentCheckpointStatus::completed);
    }
}

TEST(AgentOutput, KindTitle) {
    struct Case {
        const char* kind;
        const char* title;
    };
    const Case cases[] = {
        {"pull_request", "Pull request"}, {"DESIGN_DOC", "Design doc"}, {" review_NOTES ", "Review notes"},
        {"\t_log_\t", "Log"},             {"", ""},                     {"\nnotes", "\nnotes"},
        {"élan_VITAL", "Élan vital"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ((AgentOutput{"o", "t", c.kind, AgentOutputLocator::attachment("a")}.kindTitle()), c.title);
    }
}

TEST(AgentOutput, ExternalURLOnlyForSafeHTTPSAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/pr/1", true},
        {"HTTPS://example.com", true},
        {"https://example.com:8443/a?b=c#d", true},
        {"https://[::1]/x", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://user@example.com", false},
        {"https://user:secret@example.com", false},
        {"https://@example.com", false},
        {"https:/path/only", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {" https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com:port", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const AgentOutput output{"o", "t", "k", AgentOutputLocator::web(c.url)};
        EXPECT_EQ(output.externalURL().has_value(), c.opens);
        if (c.opens) {
            EXPECT_EQ(*output.externalURL(), c.url);
        }
    }
    EXPECT_FALSE((AgentOutput{"o", "t", "k", AgentOutputLocator::attachment("https://example.com")}.externalURL()));
}

TEST(AgentOutputLocator, ReadsOneCase) {
    auto web = json::decodeText<AgentOutputLocator>(R"({"web":{"url":"u"},"other":1})");
    ASSERT_TRUE(web);
    EXPECT_EQ(*web, AgentOutputLocator::web("u"));
    EXPECT_EQ(testing::decodingFailure<AgentOutputLocator>(R"({"web":{"url":"u"},"attachment":{"id":"a"}})"),
              "Invalid number of keys found, expected one.");
    EXPECT_EQ(testing::decodingFailure<AgentOutputLocator>(R"({"attachment":{}})"),
              R"(No value associated with key "id".)");
}

TEST(AgentUnclaimed, ReaderNeverFails) {
    struct Case {
        const char* text;
        AgentUnclaimed expected;
        std::optional<AgentUnclaimed::How> kind;
        const char* writtenBack;
    };
    const Case cases[] = {
        {R"("ownerStopped")", AgentUnclaimed{std::nullopt, true}, std::nullopt, "false"},
        {R"(false)", AgentUnclaimed{std::nullopt, true}, std::nullopt, "false"},
        {R"({"how":"ownerStopped"})", AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped),
         AgentUnclaimed::How::ownerStopped, R"({"how":"ownerStopped"})"},
        {R"({"how":"AgentCreated"})", AgentUnclaimed{"AgentCreated", false}, std::nullopt, R"({"how":"AgentCreated"})"},
        {R"({"how":3})", AgentUnclaimed{}, std::nullopt, "{}"},
        {R"({})", AgentUnclaimed{}, std::nullopt, "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentUnclaimed>(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, c.expected);
        EXPECT_EQ(decoded->kind(), c.kind);
        EXPECT_EQ(testing::canonicalJSON(*decoded), c.writtenBack);
    }
    EXPECT_EQ(fromRawValue<AgentUnclaimed::How>("agentCreated"), AgentUnclaimed::How::agentCreated);
    EXPECT_FALSE(fromRawValue<AgentUnclaimed::How>("AgentCreated"));
}

TEST(AgentReopenNote, MeaningfulTextIsKeptWhole) {
    const std::string blanks = " \t\r\n\u200B\u001C\u001D\u001E\u001F\u00A0\u2028";
    EXPECT_FALSE(AgentReopenNote::meaningful(blanks));
    EXPECT_FALSE(AgentReopenNote::from(blanks));
    EXPECT_FALSE(AgentReopenNote::meaningful(""));
    EXPECT_EQ(AgentReopenNote::meaningful(blanks + "x" + blanks), blanks + "x" + blanks);
    EXPECT_EQ(AgentReopenNote::from(" x ")->text, " x ");

    struct Case {
        const char* text;
        std::optional<std::string> note;
        const char* writtenBack;
    };
    const Case cases[] = {
        {R"(" Needs docs ")", " Needs docs ", R"(" Needs docs ")"},
        {R"(" \u200B ")", std::nullopt, "null"},
        {"12", std::nullopt, "null"},
        {R"({"text":"x"})", std::nullopt, "null"},
        {"null", std::nullopt, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentReopenNote>(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->text, c.note);
        EXPECT_EQ(testing::canonicalJSON(*decoded), c.writtenBack);
    }
}

TEST(AgentReopened, ReasonIsOptionalAndAtRequired) {
    const AgentReopened reopened{agent::at(), std::nullopt};
    EXPECT_EQ(testing::canonicalJSON(reopened), R"({"at":"2026-05-22T12:00:00Z"})");
    EXPECT_EQ(testing::roundTrip(AgentReopened{agent::at(), "why"}), (AgentReopened{agent::at(), "why"}));
    EXPECT_EQ(testing::decodingFailure<AgentReopened>(R"({"reason":"x"})"), R"(No value associated with key "at".)");
}

TEST(AgentWaitingOn, ReaderIsStrict) {
    auto decoded = json::decodeText<AgentWaitingOn>(R"({"taskID":"work.b","note":null})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, AgentWaitingOn::task("work.b"));
    EXPECT_EQ(testing::canonicalJSON(AgentWaitingOn::withNote("the build")), R"({"note":"the build"})");
    EXPECT_EQ(testing::decodingFailure<AgentWaitingOn>(R"({"taskID":5})"),
              "Expected to decode String but found a number instead.");
    EXPECT_EQ(testing::decodingFailure<AgentWaitingOn>(R"("work.b")"),
              "Expected to decode Dictionary<String, Any> but found a string instead.");
}

TEST(AgentTaskValidationError, EqualityByCaseAndLabel) {
    using E = AgentTaskValidationError;
    EXPECT_EQ(E::invalidValue("executorID"), E::invalidValue("executorID"));
    EXPECT_NE(E::invalidValue("executorID"), E::invalidValue("executorLabel"));
    EXPECT_NE(E::invalidValue(""), E::notEnrolled());
    EXPECT_NE(E::notEnrolled(), E::alreadyEnrolled());
    EXPECT_EQ(E::invalidValue("time").description(), "invalidValue:time");
    EXPECT_EQ(E::staleAttempt().description(), "staleAttempt");
    EXPECT_EQ(E::staleAttempt().label(), nullptr);
}

}  // namespace agent_records_tests
}  // namespace dovede
