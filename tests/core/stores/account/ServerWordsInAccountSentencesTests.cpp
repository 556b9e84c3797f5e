#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/models/worldmodel/WorldModelExportError.hpp"
#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/IdentityServiceError.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeAuthServices.hpp"
#include "support/LoopbackHTTPServer.hpp"

namespace dovede {
namespace server_words_in_account_sentences_tests {

using testing::InMemoryRefreshTokenStore;
using testing::LoopbackHTTPServer;
using testing::RecordedRequest;
using testing::RecordingAuthProvider;
using testing::ScriptedResponse;

// A server's words made to take over the sentence they are set into: a right-to-left
// override, a terminal escape, and a million bytes after them.
const std::string hostile = "Refused\u202E\x1B[2J" + std::string(1'000'000, 'x');
// How every sentence holds them: in an isolate, their controls written out, cut with a mark.
const std::string heldStart = "\u2068Refused[U+202E][U+001B][2Jxxx";
const std::string heldEnd = "x\u2026\u2069";

void expectHeld(const std::string& sentence, const std::string& before = "") {
    EXPECT_TRUE(sentence.starts_with(before + heldStart)) << sentence.substr(0, 300);
    EXPECT_TRUE(sentence.ends_with(heldEnd)) << sentence.substr(sentence.size() - std::min<std::size_t>(sentence.size(), 300));
    EXPECT_EQ(sentence.find("\u202E"), std::string::npos);
    EXPECT_EQ(sentence.find('\x1B'), std::string::npos);
    EXPECT_LT(sentence.size(), 2'000U);
}

// The account server's words reach the sign-in and account sentences whole from the wire:
// a refusal's message, and a value of an accepted answer that does not read.
TEST(ServerWordsInAccountSentences, TheAccountServersWordsAreIsolatedAndBoundedInTheSignInSentence) {
    const std::string user = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","email":"ann@example.com","created_at":)" +
                             nlohmann::json(hostile).dump() + "}";
    struct Case {
        std::string name;
        ScriptedResponse answer;
        std::string before;
    };
    const std::vector<Case> cases = {
        {"a refusal's message", {400, nlohmann::json{{"detail", {{"message", hostile}}}}.dump()}, ""},
        {"a value that does not read",
         {200, R"({"user":)" + user + R"(,"access_token":"a","refresh_token":"r"})"},
         "Invalid ISO-8601 date: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer server([&c](const RecordedRequest&) { return c.answer; });
        ManualMainQueue queue;
        InlineBackgroundExecutor executor;
        VirtualScheduler scheduler;
        AuthSessionStore store(
            std::make_shared<AuthAPIClient>(server.baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue),
            std::make_shared<InMemoryRefreshTokenStore>(), std::make_shared<RecordingAuthProvider>(), scheduler,
            queue, [](const LogRecord&) {});
        bool done = false;
        Task<void> login = store.login("ann@example.com", "pw");
        login.start([&] { done = true; });
        while (!done && queue.runUntilIdle() > 0) {
        }
        ASSERT_TRUE(done);
        ASSERT_TRUE(store.lastError());
        expectHeld(*store.lastError(), c.before);
    }
}

// A short message stays whole in its isolate; a blank one is empty, for its caller's words.
TEST(ServerWordsInAccountSentences, AShortAccountMessageIsKeptWholeAndABlankOneIsEmpty) {
    EXPECT_EQ(AuthError::server(409, "  Taken\n").errorDescription(), "\u2068Taken\u2069");
    EXPECT_EQ(AuthError::server(503, " \n ").errorDescription(), "");
}

// The identity service's messages reach the e-mailed code's sign-in sentence.
TEST(ServerWordsInAccountSentences, TheIdentityServicesWordsAreIsolatedAndBounded) {
    for (const auto& error : {IdentityServiceError::api("blocked", hostile, std::nullopt),
                              IdentityServiceError::api("blocked", "Short", hostile)}) {
        expectHeld(ClerkAuthProvider::map(error).errorDescription().value_or(""));
    }
}

// The data export server's answer reaches the export's sentence.
TEST(ServerWordsInAccountSentences, TheExportServersWordsAreIsolatedAndBounded) {
    expectHeld(WorldModelExportError::server(500, hostile).description());
    EXPECT_EQ(WorldModelExportError::server(503, "").description(), "Data export failed.");
}

}  // namespace server_words_in_account_sentences_tests
}  // namespace dovede
