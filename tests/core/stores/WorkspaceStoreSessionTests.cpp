/*
 * Checks how a store looks up its signed-in session through an asynchronous provider, and how it
 * numbers and stamps commands. A test builds a harness with a virtual scheduler and queue, sets a
 * loaded session or a provider through servicesOf, then calls run, which starts the lookup, may
 * change the store while the answer is pending, and moves virtual time past it. What came back is
 * then compared with the loaded session, the last error and the account address. The provider
 * keeps a plain pointer to the harness, so the harness has to outlive the lookup.
 */
#include <gtest/gtest.h>

#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede {
namespace workspace_store_session_tests {

using testing::StoreHarness;

const UUID userA = *UUID::parse("00000000-0000-0000-0000-00000000000a");
const UUID userB = *UUID::parse("00000000-0000-0000-0000-00000000000b");
const std::string expired = "Your session has expired. Please sign in again.";

// The address goes in exactly as given, so a test can pass spaces and capitals and see what the
// store makes of them.
AuthSession sessionOf(const UUID& user, std::string email) {
    return AuthSession{AuthUser{user, std::move(email), std::nullopt, testing::at(0)}, AuthTokens{"a", "r"}};
}

// A provider that answers after ten seconds on the virtual scheduler.
struct SlowProvider {
    StoreHarness* harness;
    std::expected<AuthSession, AuthError> answer;

    // Static, with its arguments by value: a coroutine copies its parameters into its own frame,
    // so the wait does not depend on the SlowProvider or the lambda still existing when it
    // resumes.
    static Task<std::expected<AuthSession, AuthError>> respond(StoreHarness* harness,
                                                                std::expected<AuthSession, AuthError> answer) {
        co_await sleep(harness->scheduler, harness->queue, 10);
        co_return answer;
    }
    WorkspaceStore::SessionProvider provider() const {
        // The lambda captures copies, which is why tests can call provider() on a temporary. Each
        // call starts a new wait with the same answer.
        return [harness = harness, answer = answer] { return respond(harness, answer); };
    }
};

struct Lookup {
    // Kept apart from the session because a lookup that ended without a session would otherwise
    // look like one that never ended.
    bool finished = false;
    std::optional<AuthSession> session;
};

// Starts the lookup, calls whileWaiting at time 1 and then advances to 21. An answer due at 10
// therefore comes after the change and before the return, which matters because the callback
// writes to a local by reference.
Lookup run(StoreHarness& harness, WorkspaceStore& store, std::optional<std::string> requiredMessage,
           const std::function<void()>& whileWaiting = {}) {
    Lookup lookup;
    auto task = servicesOf(store).account.currentSession(std::move(requiredMessage));
    task.start([&](std::optional<AuthSession> session) {
        lookup.finished = true;
        lookup.session = std::move(session);
    });
    harness.scheduler.advance(1, harness.queue);
    // Calling an empty std::function throws, and most callers pass none.
    if (whileWaiting) whileWaiting();
    harness.scheduler.advance(20, harness.queue);
    return lookup;
}

TEST(WorkspaceStoreSession, WithoutAProviderTheLoadedSessionIsReturnedUnchecked) {
    StoreHarness harness;
    auto store = harness.make();
    auto none = run(harness, *store, "Sign in to share.");
    EXPECT_TRUE(none.finished);
    EXPECT_FALSE(none.session);
    EXPECT_EQ(store->lastError(), "Sign in to share.");

    // An error is put in place first, so the check can tell a message left alone from one that was
    // cleared or overwritten.
    store->setLastError("Earlier");
    run(harness, *store, std::nullopt);
    EXPECT_EQ(store->lastError(), "Earlier");

    // A session set directly keeps its untidy address and leaves the account address empty;
    // nothing has accepted it yet.
    servicesOf(*store).account.setLoadedSession(sessionOf(userA, " Ann@Example.com "));
    auto loaded = run(harness, *store, "Sign in to share.");
    EXPECT_EQ(loaded.session, servicesOf(*store).account.loadedSession());
    EXPECT_FALSE(store->loadedAccountEmail());
}

TEST(WorkspaceStoreSession, AnAcceptedSessionIsKeptWithItsAddressNormalised) {
    StoreHarness harness;
    auto store = harness.make();
    servicesOf(*store).account.setSessionProvider(SlowProvider{&harness, sessionOf(userA, "  Ann@Example.COM\n")}.provider());
    auto lookup = run(harness, *store, "Sign in.");
    ASSERT_TRUE(lookup.session);
    EXPECT_EQ(servicesOf(*store).account.loadedSession(), lookup.session);
    EXPECT_EQ(store->loadedAccountEmail(), "ann@example.com");
    EXPECT_FALSE(store->lastError());
}

TEST(WorkspaceStoreSession, FailuresAreWordedForTheCaller) {
    struct Case {
        std::string label;
        AuthError error;
        std::optional<std::string> required;
        std::optional<std::string> expected;
    };
    // A 401 gives the expiry sentence in place of the server's own text. Other server text is
    // wrapped in Unicode direction isolates, so its writing direction cannot disturb the text
    // around it. An empty or absent description falls back to the caller's message, and without
    // such a message even a 401 writes nothing.
    const std::vector<Case> cases{
        {"expired", AuthError::server(401, "Unauthorized"), "Sign in.", expired},
        {"server", AuthError::server(500, "Server down."), "Sign in.", "\u2068Server down.\u2069"},
        {"empty description", AuthError::server(500, ""), "Sign in.", "Sign in."},
        {"no description", AuthError{AuthError::ProviderCancelled{}}, "Sign in.", "Sign in."},
        {"no required message", AuthError::server(401, "x"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness harness;
        auto store = harness.make();
        servicesOf(*store).account.setSessionProvider(SlowProvider{&harness, std::unexpected(c.error)}.provider());
        auto lookup = run(harness, *store, c.required);
        EXPECT_TRUE(lookup.finished);
        EXPECT_FALSE(lookup.session);
        EXPECT_EQ(store->lastError(), c.expected);
    }
}

TEST(WorkspaceStoreSession, ALateAnswerForAnotherScopeIsDroppedSilently) {
    struct Case {
        std::string label;
        std::function<void(WorkspaceStore&)> change;
    };
    const std::vector<Case> cases{
        {"the active project changed", [](WorkspaceStore& s) { s.setActiveProjectID(ProjectID("project.other")); }},
        {"another user signed in", [](WorkspaceStore& s) { servicesOf(s).account.setLoadedSession(sessionOf(userB, "b@example.com")); }},
        {"signed out", [](WorkspaceStore& s) { servicesOf(s).account.setLoadedSession(std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness harness;
        auto store = harness.make();
        servicesOf(*store).account.setLoadedSession(sessionOf(userA, "a@example.com"));
        servicesOf(*store).account.setSessionProvider(SlowProvider{&harness, std::unexpected(AuthError::server(401, "x"))}.provider());
        const auto before = servicesOf(*store).account.loadedSession();
        // The change happens at time 1 and the 401 arrives at 10. Had the scope stayed the same,
        // the expiry sentence would have been written.
        auto lookup = run(harness, *store, "Sign in.", [&] { c.change(*store); });
        EXPECT_TRUE(lookup.finished);
        EXPECT_FALSE(lookup.session);
        EXPECT_FALSE(store->lastError());
        EXPECT_FALSE(store->loadedAccountEmail());
    }

    // No session before the wait and one loaded during it: absent against present.
    StoreHarness harness;
    auto store = harness.make();
    servicesOf(*store).account.setSessionProvider(SlowProvider{&harness, sessionOf(userA, "a@example.com")}.provider());
    // The session loaded during the wait has the same user and address as the answer, and the
    // answer is dropped all the same.
    auto lookup = run(harness, *store, "Sign in.", [&] { servicesOf(*store).account.setLoadedSession(sessionOf(userA, "a@example.com")); });
    EXPECT_FALSE(lookup.session);
    EXPECT_FALSE(store->loadedAccountEmail());
}

TEST(WorkspaceStoreSession, CommandsTakeTheirIdentifiersAndTimeFromTheDispatcher) {
    StoreHarness harness;
    auto store = harness.make();
    harness.scheduler.advance(90);
    EXPECT_EQ(servicesOf(*store).folder.nextCommandID(), WorkspaceCommandID("command.1"));

    // The create command, its event and its task are minted in that order from the one
    // source, and the event is stamped with the store's clock.
    const auto created = store->editing().createWorkItem("T", "", WorkStatus::backlog, "");
    // One counter serves all prefixes: command.1 was drawn by hand above, so the creation gets
    // command.2, event.3 and work.4. A further draw anywhere in between would shift these numbers.
    ASSERT_EQ(created, std::optional(WorkItemID("work.4")));
    ASSERT_EQ(store->snapshot().eventHistory.size(), 1u);
    const auto& event = store->snapshot().eventHistory.front();
    EXPECT_EQ(event.id(), WorkspaceEventID("event.3"));
    EXPECT_EQ(event.commandID(), WorkspaceCommandID("command.2"));
    EXPECT_EQ(event.occurredAt(), harness.scheduler.now());
}

}  // namespace workspace_store_session_tests
}  // namespace dovede
