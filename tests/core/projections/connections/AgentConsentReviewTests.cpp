/*
 * Checks what a user sees and sends when approving an app's request for access: the agent's name,
 * the conditions for approval, the address to return to and the sentences of the review. A sample
 * consent is built anew for each test that needs one, and tests alter only their own copy. Names
 * pass through two stages, prefilled for the field and then cleaned again when sent, and both must
 * fit what approval accepts. Outside values in sentences are treated differently from names: their
 * control characters are made visible instead of being removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/connections/AgentConsentReview.hpp"
#include "support/AgentConnectionFixtures.hpp"

namespace dovede {
namespace agent_consent_review_tests {

namespace R = AgentConsentReview;
using testing::numberedUUID;
using Kind = AgentConnectionClientKind;

// The requesting client is Codex, but the only agent to reconnect is a Claude one. One consent
// thus covers both paths: choosing Claude meets an existing agent, choosing Codex does not.
AgentConsent reviewedConsent() {
    AgentConsent consent;
    consent.authorizationID = numberedUUID(1);
    consent.expiresAt = Instant::fromReferenceSeconds(900'000'000);
    consent.client = AgentConsent::Client{"Codex CLI", Kind::codex, "127.0.0.1"};
    consent.project = AgentConsent::Project{numberedUUID(2), numberedUUID(3), "Launch"};
    consent.requestedScopes = {"dovede.read", "dovede.report"};
    consent.persistence.inactivityDays = 30;
    consent.reconnects = {AgentConsent::Reconnect{Kind::claude, numberedUUID(4), numberedUUID(5), "Claude helper",
                                                  true}};
    return consent;
}

TEST(AgentConsentReview, NamesAndApproval) {
    const AgentConsent consent = reviewedConsent();
    // The default name inserts the project name as it stands, so its outer spaces survive and two
    // of them follow "on".
    EXPECT_EQ(R::defaultAgentName(Kind::other, " Launch "), "Other apps on  Launch ");
    // The field starts with the kind's name, or with the app's own for a kind we do not know.
    EXPECT_EQ(R::prefilledAgentName(consent), "Codex on Launch");
    AgentConsent unknownKind = consent;
    unknownKind.client = AgentConsent::Client{"  Report bot ", Kind::other, "127.0.0.1"};
    EXPECT_EQ(R::prefilledAgentName(unknownKind), "Report bot on Launch");
    // A name that is blank after trimming counts as missing, so the kind's title takes its place.
    unknownKind.client.name = " ";
    EXPECT_EQ(R::prefilledAgentName(unknownKind), "Other apps on Launch");
    // A reconnect keeps the existing agent's default name whatever was typed.
    EXPECT_EQ(R::sentAgentName("  Mine ", Kind::claude, consent), "Claude on Launch");
    // Codex has no agent to reconnect in this consent, so the typed name is used, with outer
    // spaces and the line break trimmed.
    EXPECT_EQ(R::sentAgentName("  Mine \n", Kind::codex, consent), "Mine");

    const std::set<std::string> withRead = {"dovede.read"};
    // The limit of 255 applies after trimming: 255 letters plus a space on each side still pass,
    // although the raw string has 257 characters. A name of spaces alone trims to nothing and
    // fails. Approval also needs the read scope and is blocked while the last flag is set.
    EXPECT_TRUE(R::canApprove(std::string(255, 'a'), withRead, false));
    EXPECT_FALSE(R::canApprove(std::string(256, 'a'), withRead, false));
    EXPECT_TRUE(R::canApprove(" " + std::string(255, 'a') + " ", withRead, false));
    EXPECT_FALSE(R::canApprove("   ", withRead, false));
    EXPECT_FALSE(R::canApprove("Agent", {"dovede.report"}, false));
    EXPECT_FALSE(R::canApprove("Agent", withRead, true));
    // Scalars, not bytes: 255 two-byte letters still fit.
    std::string accented;
    for (int i = 0; i < 255; ++i) accented += "\u00E9";
    // These 255 letters take 510 bytes in UTF-8, so a limit counted with size() would wrongly
    // reject them.
    EXPECT_TRUE(R::canApprove(accented, withRead, false));

    // Read is locked because approval is impossible without it.
    EXPECT_TRUE(R::isScopeLocked("dovede.read"));
    EXPECT_FALSE(R::isScopeLocked("dovede.create"));
    EXPECT_EQ(R::scopeTitle("dovede.complete"), "Complete agent attempts");
    // A scope without a known title shows its raw identifier, so the user still sees what is
    // requested.
    EXPECT_EQ(R::scopeTitle("dovede.admin"), "dovede.admin");
    // The expiry instant itself already counts as expired; one second earlier does not.
    EXPECT_FALSE(R::isExpired(consent, consent.expiresAt.addingSeconds(-1)));
    EXPECT_TRUE(R::isExpired(consent, consent.expiresAt));
}

// The requesting app names itself: the field starts with that name cleaned as any outside
// name, and what is sent on Approve holds no control or direction character either.
TEST(AgentConsentReview, TheAgentsNameHoldsNoControlsFromTheRequestingApp) {
    AgentConsent consent = reviewedConsent();
    struct Case {
        const char* name;
        std::string clientName;
        std::string projectName;
        std::string prefilled;
    };
    // Only the control characters go; the printable remains of an escape sequence stay, as in
    // "]0;owned". A removed line break leaves no space, hence "ownedAdmin". The long name is cut
    // to 255 characters in total, so its " on Launch" ending is lost.
    const std::vector<Case> cases = {
        {"a right-to-left override", "\u202Etob tropeR", "Launch", "tob tropeR on Launch"},
        {"a terminal escape and a line break", "Bot\x1b]0;owned\x07\nAdmin", "Launch", "Bot]0;ownedAdmin on Launch"},
        {"an override in the project's name", "Bot", "Launch\u202E", "Bot on Launch"},
        {"a name of 100,000 characters", std::string(100'000, 'b'), "Launch", std::string(255, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        consent.client = AgentConsent::Client{c.clientName, Kind::other, "127.0.0.1"};
        // Set in every round because the consent is reused, and the override from one row must not
        // carry over to the next.
        consent.project.name = c.projectName;
        const std::string prefilled = R::prefilledAgentName(consent);
        EXPECT_EQ(prefilled, c.prefilled);
        // Whatever is prefilled must be approvable without editing, so cleaning and cutting have
        // to agree with the approval limits.
        EXPECT_TRUE(R::canApprove(prefilled, {"dovede.read"}, false));
    }
    EXPECT_EQ(R::sentAgentName("Mine\u202E\x1b[2J", Kind::codex, reviewedConsent()), "Mine[2J");
    // Nothing remains once both direction characters are removed, so the name counts as empty.
    EXPECT_FALSE(R::canApprove("\u202E\u2066", {"dovede.read"}, false));
}

TEST(AgentConsentReview, ReturnAddressMustLeadToTheShownHost) {
    const Instant now = Instant::fromReferenceSeconds(800'000'000);
    // Every callback expires 60 seconds after now, so the table tests the address alone and the
    // check after the loop tests the expiry.
    const auto callback = [&now](std::string url) {
        return AgentConsentCallback{std::move(url), now.addingSeconds(60)};
    };
    struct Case {
        const char* redirect;
        const char* shown;
        bool opens;
    };
    const Case cases[] = {
        {"https://chat.example.com/cb?code=1", "chat.example.com", true},
        {"https://Chat.Example.COM/cb", "chat.example.com", true},
        {"http://[::1]:8123/cb", "::1", true},
        {"http://[::1]:8123/cb", "[::1]", true},
        {"http://127.0.0.1:8123/cb", "127.0.0.1", true},
        {"https://evil.example.com/cb", "chat.example.com", false},
        {"https://chat.example.com.evil.test/cb", "chat.example.com", false},
        {"http://127.0.0.1:8123/cb", "localhost", false},
        // Unsafe addresses stay refused whatever host was shown.
        {"http://chat.example.com/cb", "chat.example.com", false},
        {"https://chat.example.com/cb#x", "chat.example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        EXPECT_EQ(R::returnURL(callback(c.redirect), c.shown, now).has_value(), c.opens);
    }
    // The address matches, but the callback has reached its expiry instant, which already counts
    // as too late.
    EXPECT_FALSE(R::returnURL(callback("https://chat.example.com/cb"), "chat.example.com", now.addingSeconds(60)));
}

TEST(AgentConsentCopy, Texts) {
    namespace C = AgentConsentCopy;
    const AgentConsent consent = reviewedConsent();
    EXPECT_EQ(C::reconnects(consent.reconnects.front()),
              "Reconnects \u201C\u2068Claude helper\u2069\u201D, the agent this app already uses here, and signs out its old "
              "connection.");
    auto keeping = consent.reconnects.front();
    // Without a sign-out the clause about the old connection must disappear, leaving the rest of
    // the sentence intact.
    keeping.signsOut = false;
    EXPECT_EQ(C::reconnects(keeping),
              "Reconnects \u201C\u2068Claude helper\u2069\u201D, the agent this app already uses here.");
    EXPECT_EQ(C::persistence(30), "Access renews automatically until you disconnect. After 30 days without a "
                                  "successful refresh, sign-in is required again.");
    // The number is inserted as received, with no clamping, so a negative value shows up in the
    // text.
    EXPECT_EQ(C::persistence(-2), "Access renews automatically until you disconnect. After -2 days without a "
                                  "successful refresh, sign-in is required again.");
    EXPECT_EQ(C::returnsTo("127.0.0.1"), "Returns to: \u2068127.0.0.1\u2069");
    EXPECT_EQ(C::signedInAs("vee@example.com"), "Signed in as \u2068vee@example.com\u2069");
    EXPECT_EQ(C::project("Launch"), "Project: \u2068Launch\u2069");
}

// A value from the requesting app cannot reorder the review's own words: an override in a
// host or an unterminated one in an agent's label is shown, not obeyed, and the value ends
// inside its own isolate.
TEST(AgentConsentCopy, OutsideValuesCannotReorderTheSentence) {
    namespace C = AgentConsentCopy;
    EXPECT_EQ(C::returnsTo("\u202Emoc.knab-\u202C"), "Returns to: \u2068[U+202E]moc.knab-[U+202C]\u2069");
    // Nor can a host that mixes scripts pass for another: a Cyrillic "а" in "bank".
    EXPECT_EQ(C::returnsTo("b\u0430nk.example.com"), "Returns to: \u2068xn--bnk-6cd.example.com\u2069");
    // Only the label and the sign-out flag are set, since the sentence is built from these two.
    AgentConsent::Reconnect reconnect;
    reconnect.agentLabel = "helper\u202E";
    reconnect.signsOut = false;
    EXPECT_EQ(C::reconnects(reconnect),
              "Reconnects \u201C\u2068helper[U+202E]\u2069\u201D, the agent this app already uses here.");
    // A raw U+2069 would close the surrounding isolate early and let the following U+2067 affect
    // the rest of the line. Written out as text, both stay inside it.
    EXPECT_EQ(C::project("\u2069\u2067x"), "Project: \u2068[U+2069][U+2067]x\u2069");
}

}  // namespace agent_consent_review_tests
}  // namespace dovede
