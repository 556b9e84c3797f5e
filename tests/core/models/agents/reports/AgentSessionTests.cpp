#include <gtest/gtest.h>

#include <functional>

#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"
#include "core/models/agents/reports/AgentSessionJson.hpp"
#include "support/AgentFixtures.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace agent_session_tests {

namespace agent = testing::agent;

using agent::repeated;

const std::string emoji = "\U0001F600";  // four bytes, one scalar

std::optional<std::string> failureLabel(const AgentTaskValidation& result) {
    if (result) return std::nullopt;
    return result.error().description();
}

// A session whose compact identity JSON is 2048 bytes: 108 bytes of framing and quotes
// around four present optional texts, plus 1 + 800 + 1020 + 119 bytes of text.
AgentSession sessionOfIdentitySize2048() {
    AgentSession session = agent::session();
    session.namespace_ = "n";
    session.conversationID = "c";
    session.subagentID = repeated(emoji, 200);
    session.subagentName = "s";
    session.chatTitle = repeated(emoji, 255);
    session.environment = repeated(emoji, 29) + "abc";
    return session;
}

TEST(AgentSession, ValidationLabels) {
    struct Case {
        const char* name;
        std::function<void(AgentSession&)> change;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {"well formed", [](AgentSession&) {}, std::nullopt},
        {"lower-case UUIDs", [](AgentSession& s) { s.id = "6f1c2b3a-1111-4c2d-8e9f-0123456789ab"; }, std::nullopt},
        {"id is no UUID", [](AgentSession& s) { s.id = "session-1"; }, "invalidValue:session"},
        {"owner is no UUID", [](AgentSession& s) { s.ownerID = ""; }, "invalidValue:session"},
        {"id with a letter beyond f", [](AgentSession& s) { s.id = "6F1C2B3G-1111-4C2D-8E9F-0123456789AB"; },
         "invalidValue:session"},
        {"id with a hyphen out of place", [](AgentSession& s) { s.id = "6F1C2B3A1-111-4C2D-8E9F-0123456789AB"; },
         "invalidValue:session"},
        {"namespace of 64 scalars", [](AgentSession& s) { s.namespace_ = repeated(emoji, 64); }, std::nullopt},
        {"namespace of 65 scalars", [](AgentSession& s) { s.namespace_ = std::string(65, 'n'); },
         "invalidValue:sessionText"},
        {"blank namespace", [](AgentSession& s) { s.namespace_ = "   "; }, "invalidValue:sessionText"},
        {"conversation of 256", [](AgentSession& s) { s.conversationID = std::string(256, 'c'); },
         "invalidValue:sessionText"},
        {"title with a line break", [](AgentSession& s) { s.chatTitle = "Fix\nimport"; }, "invalidValue:sessionText"},
        {"title with a tab", [](AgentSession& s) { s.chatTitle = "Fix\timport"; }, "invalidValue:sessionText"},
        {"title with a delete character", [](AgentSession& s) { s.chatTitle = "Fix\x7Fimport"; },
         "invalidValue:sessionText"},
        {"title with a control after an accented letter", [](AgentSession& s) { s.chatTitle = "Caf\u00E9\x01"; },
         "invalidValue:sessionText"},
        {"title of printable ASCII and accents", [](AgentSession& s) { s.chatTitle = "~ Caf\u00E9 (x) !"; },
         std::nullopt},
        {"title with bytes that are no UTF-8", [](AgentSession& s) { s.chatTitle = "Fix\xFF"; },
         "invalidValue:sessionText"},
        // 254 letters and a decomposed é: 255 characters but 256 scalars.
        {"title counted in scalars", [](AgentSession& s) { s.chatTitle = std::string(254, 'a') + "e\u0301"; },
         "invalidValue:sessionText"},
        {"sub-agent name without id", [](AgentSession& s) { s.subagentName = "Helper"; }, "invalidValue:subagent"},
        {"sub-agent id without name", [](AgentSession& s) { s.subagentID = "helper-1"; }, std::nullopt},
        {"sub-agent name of 101", [](AgentSession& s) { s.subagentID = "h"; s.subagentName = std::string(101, 'x'); },
         "invalidValue:sessionText"},
        {"environment of 100", [](AgentSession& s) { s.environment = std::string(100, 'e'); }, std::nullopt},
        {"environment of 101", [](AgentSession& s) { s.environment = std::string(101, 'e'); },
         "invalidValue:sessionText"},
        {"identity of 2048 bytes", [](AgentSession& s) { s = sessionOfIdentitySize2048(); }, std::nullopt},
        {"identity of 2049 bytes", [](AgentSession& s) {
             s = sessionOfIdentitySize2048();
             *s.environment += "d";
         }, "invalidValue:sessionSize"},
        {"a quotation mark counts two bytes", [](AgentSession& s) {
             s = sessionOfIdentitySize2048();
             s.environment = repeated(emoji, 29) + "ab\"";
         }, "invalidValue:sessionSize"},
        {"a backslash counts two bytes", [](AgentSession& s) {
             s = sessionOfIdentitySize2048();
             s.subagentName = "\\";
         }, "invalidValue:sessionSize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentSession session = agent::session();
        c.change(session);
        EXPECT_EQ(failureLabel(session.validated()), c.failure);
    }
}

TEST(AgentSession, TheSizeFixtureReallyWritesAs2048Bytes) {
    const AgentSession s = sessionOfIdentitySize2048();
    auto orNull = [](const std::optional<std::string>& text) { return text ? json::Json(*text) : json::Json(); };
    const json::Json identity{{"namespace", s.namespace_},           {"conversation_id", s.conversationID},
                              {"subagent_id", orNull(s.subagentID)}, {"subagent_name", orNull(s.subagentName)},
                              {"chat_title", orNull(s.chatTitle)},   {"environment", orNull(s.environment)}};
    EXPECT_EQ(identity.dump().size(), 2048u);
}

TEST(AgentSession, EnvironmentLabel) {
    struct Case {
        std::optional<std::string> environment;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"Terminal (zsh)", "Terminal"},
        {"Build (arm (fast)) host", "Build host"},
        {"(local)", std::nullopt},
        {"a ) b", "a b"},
        {"  ", std::nullopt},
        {"Cloud\u00A0 runner  (eu) ", "Cloud runner"},
        {"a(b)c(d)e", "ace"},
        {"x (a) (b) y", "x y"},
        {"((a)", std::nullopt},
        {"a)(b", "ab"},
        {"(a))(b) c ( d", "c d"},
        {"  lead  and   trail  ", "lead and trail"},
        {"Tab\t(x) here", "Tab here"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.value_or("<none>"));
        AgentSession session = agent::session();
        session.environment = c.environment;
        EXPECT_EQ(session.environmentLabel(), c.label);
    }
}

TEST(AgentSession, JSONUsesItsOwnKeys) {
    AgentSession session = agent::session();
    session.subagentID = "helper";
    session.environment = "Terminal (zsh)";
    EXPECT_EQ(
        testing::canonicalJSON(session),
        R"j({"conversationID":"conversation-1","environment":"Terminal (zsh)","id":"6F1C2B3A-1111-4C2D-8E9F-0123456789AB","namespace":"codex","ownerID":"6F1C2B3A-2222-4C2D-8E9F-0123456789AB","reportedAt":"2026-05-22T12:00:00Z","subagentID":"helper"})j");
    EXPECT_EQ(testing::roundTrip(session), session);
    EXPECT_EQ(testing::decodingFailure<AgentSession>(
                  R"({"id":"a","ownerID":"b","conversationID":"c","reportedAt":"2026-05-22T12:00:00Z"})"),
              R"(No value associated with key "namespace".)");
}

TEST(AgentCoordinationRequest, ValidationLabels) {
    using Status = AgentRequestStatus;
    const std::string uuidPrefix = "6F1C2B3A-55";
    auto outputID = [&](int i) { return uuidPrefix + std::to_string(10 + i) + "-4C2D-8E9F-0123456789AB"; };
    struct Case {
        const char* name;
        std::function<void(AgentCoordinationRequest&)> change;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {"pending", [](AgentCoordinationRequest&) {}, std::nullopt},
        {"id is no UUID", [](AgentCoordinationRequest& r) { r.id = "r1"; }, "invalidValue:request"},
        {"target session is no UUID", [](AgentCoordinationRequest& r) { r.targetSessionID = "s"; },
         "invalidValue:request"},
        {"target task of 255 scalars", [](AgentCoordinationRequest& r) { r.targetTaskID = std::string(255, 't'); },
         std::nullopt},
        {"target task of 256 scalars", [](AgentCoordinationRequest& r) { r.targetTaskID = std::string(256, 't'); },
         "invalidValue:request"},
        {"blank target task", [](AgentCoordinationRequest& r) { r.targetTaskID = " \n"; }, "invalidValue:request"},
        {"prompt of 2000", [](AgentCoordinationRequest& r) { r.prompt = std::string(2000, 'p'); }, std::nullopt},
        {"prompt of 2001", [](AgentCoordinationRequest& r) { r.prompt = std::string(2001, 'p'); },
         "invalidValue:request"},
        {"empty revision", [](AgentCoordinationRequest& r) { r.revision = ""; }, "invalidValue:request"},
        {"blank revision is not trimmed", [](AgentCoordinationRequest& r) { r.revision = " "; }, std::nullopt},
        {"revision of 512 characters", [](AgentCoordinationRequest& r) { r.revision = repeated(emoji, 512); },
         std::nullopt},
        {"revision of 513", [](AgentCoordinationRequest& r) { r.revision = std::string(513, 'r'); },
         "invalidValue:request"},
        {"updated before created", [](AgentCoordinationRequest& r) { r.updatedAt = agent::at(-1); },
         "invalidValue:request"},
        {"ten outputs", [&](AgentCoordinationRequest& r) {
             for (int i = 0; i < 10; ++i) r.outputIDs.push_back(outputID(i));
         }, std::nullopt},
        {"eleven outputs", [&](AgentCoordinationRequest& r) {
             for (int i = 0; i < 11; ++i) r.outputIDs.push_back(outputID(i));
         }, "invalidValue:request"},
        {"a repeated output", [&](AgentCoordinationRequest& r) { r.outputIDs = {outputID(1), outputID(1)}; },
         "invalidValue:request"},
        {"an output that is no UUID", [](AgentCoordinationRequest& r) { r.outputIDs = {"o1"}; },
         "invalidValue:request"},
        {"received before created", [](AgentCoordinationRequest& r) {
             r.status = Status::received;
             r.receivedAt = agent::at(-1);
         }, "invalidValue:requestReceivedAt"},
        {"received after updated", [](AgentCoordinationRequest& r) {
             r.status = Status::received;
             r.receivedAt = agent::at(1);
         }, "invalidValue:requestReceivedAt"},
        {"replied without receipt", [](AgentCoordinationRequest& r) {
             r.status = Status::resolved;
             r.repliedAt = agent::at();
         }, "invalidValue:requestRepliedAt"},
        {"received without receipt", [](AgentCoordinationRequest& r) { r.status = Status::received; },
         "invalidValue:requestReceipt"},
        {"replied without receipt time", [](AgentCoordinationRequest& r) { r.status = Status::replied; },
         "invalidValue:requestReceipt"},
        {"replied without answer", [](AgentCoordinationRequest& r) {
             r.status = Status::replied;
             r.receivedAt = agent::at();
         }, "invalidValue:requestAnswer"},
        {"replied with answer", [](AgentCoordinationRequest& r) {
             r.status = Status::replied;
             r.receivedAt = agent::at();
             r.repliedAt = agent::at();
             r.answer = "Yes";
         }, std::nullopt},
        {"blank answer", [](AgentCoordinationRequest& r) {
             r.status = Status::replied;
             r.receivedAt = agent::at();
             r.repliedAt = agent::at();
             r.answer = "  ";
         }, "invalidValue:requestAnswer"},
        {"pending with an answer but no reply time", [](AgentCoordinationRequest& r) { r.answer = "Yes"; },
         "invalidValue:requestAnswer"},
        {"pending with receipt", [](AgentCoordinationRequest& r) { r.receivedAt = agent::at(); },
         "invalidValue:requestPending"},
        {"resolved with nothing", [](AgentCoordinationRequest& r) { r.status = Status::resolved; }, std::nullopt},
        {"received", [](AgentCoordinationRequest& r) {
             r.status = Status::received;
             r.receivedAt = agent::at();
         }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentCoordinationRequest request = agent::request();
        c.change(request);
        EXPECT_EQ(failureLabel(request.validated()), c.failure);
    }
}

TEST(AgentCoordinationRequest, JSONRequiresTheOutputList) {
    AgentCoordinationRequest request = agent::request();
    request.blockerID = "blocker-1";
    EXPECT_EQ(testing::roundTrip(request), request);
    auto encoded = json::encode(request);
    encoded.erase("outputIDs");
    EXPECT_EQ(json::decode<AgentCoordinationRequest>(encoded).error().description,
              R"(No value associated with key "outputIDs".)");
    encoded = json::encode(request);
    encoded["status"] = "open";
    EXPECT_EQ(json::decode<AgentCoordinationRequest>(encoded).error().kind, json::DecodingError::Kind::dataCorrupted);
    encoded = json::encode(request);
    encoded["answer"] = nullptr;
    encoded["receivedAt"] = nullptr;
    EXPECT_EQ(*json::decode<AgentCoordinationRequest>(encoded), request);
}

}  // namespace agent_session_tests
}  // namespace dovede
