/*
 * Checks the texts and routes that help someone connect an agent client to a project. A setup,
 * made by setupOf and then given install links or client steps, goes in, and a connector name, a
 * route, a shell command, a setup prompt or a step-by-step guide comes out. The pieces build on
 * each other: a guide's first step depends on the route for Claude and on the command for Codex,
 * so links, server names and URLs that fail their checks show up as plainer instructions. Expected
 * texts are compared in full, down to the typographic quotes.
 */
#include <gtest/gtest.h>

#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"

namespace dovede {
namespace agent_connection_setup_presentation_tests {

namespace S = AgentConnectionSetupPresentation;
using Kind = AgentConnectionClientKind;

// The defaults describe a setup that passes the checks, with an https URL and no install links or
// client steps, so a test changes just the part it is about.
AgentConnectionSetup setupOf(std::string serverName, std::string mcpURL = "https://mcp.dovede.test/p/1",
                             std::string projectName = "Launch") {
    AgentConnectionSetup setup;
    setup.mcpURL = std::move(mcpURL);
    setup.serverName = std::move(serverName);
    setup.projectName = std::move(projectName);
    return setup;
}

TEST(AgentConnectionSetupPresentation, ConnectorNames) {
    struct Case {
        std::string projectName;
        std::optional<std::string> claudeLink;
        std::string name;
    };
    const std::string sixtyOne(61, 'x');
    // The project name is trimmed, then prefixed unless it already begins with the word "dovede"
    // in whatever case; "Dovedex" is a different word and gets the prefix. The limit is 60
    // scalars: 9 of prefix plus 51 of the 61 x's. It counts scalars and not bytes, since the
    // middle dot takes two bytes in UTF-8. A name in the Claude link replaces all this after
    // percent-decoding.
    const Case cases[] = {
        {"  Launch plan \n", std::nullopt, "Dovede \u00B7 Launch plan"},
        {" DOVEDE work ", std::nullopt, "DOVEDE work"},
        {"dovede", std::nullopt, "dovede"},
        {"Dovedex", std::nullopt, "Dovede \u00B7 Dovedex"},
        // The prefix counts: 9 scalars of prefix and 51 of the name.
        {sixtyOne, std::nullopt, "Dovede \u00B7 " + std::string(51, 'x')},
        {"Launch", "https://claude.ai/add?connectorName=My%20Dovede&x=1", "My Dovede"},
        // The first item decides, even when empty.
        {"Launch", "https://claude.ai/add?connectorName=&connectorName=Later", "Dovede \u00B7 Launch"},
        // A link that fails the checks is not read.
        {"Launch", "https://claude.ai:443/add?connectorName=Other", "Dovede \u00B7 Launch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectName);
        auto setup = setupOf("dovede", "https://mcp.dovede.test/p/1", c.projectName);
        // The link is set only when the row has one, so the other rows test a setup with no entry
        // at all.
        if (c.claudeLink) setup.installLinks["claude"] = *c.claudeLink;
        EXPECT_EQ(S::connectorName(setup), c.name);
    }
}

TEST(AgentConnectionSetupPresentation, RoutesFollowOnlyAVettedLink) {
    auto setup = setupOf("dovede");
    const std::optional<std::string> page = "claude://connectors";
    // A known app page isn't enough: without an install link there is no route.
    EXPECT_FALSE(S::connectorRoute(setup, Kind::claude, page));
    setup.installLinks["claude"] = "https://claude.ai/add";
    // The same URL that works for Claude is refused under the chatgpt key, so a link is judged
    // against the client it is meant for.
    setup.installLinks["chatgpt"] = "https://claude.ai/add";
    EXPECT_FALSE(S::connectorRoute(setup, Kind::chatgpt, page));
    // Without an app page the route opens the link on the web.
    EXPECT_EQ(S::connectorRoute(setup, Kind::claude, std::nullopt),
              (AgentConnectorRoute{AgentConnectorRoute::Web{"https://claude.ai/add"}}));
    const auto app = S::connectorRoute(setup, Kind::claude, page);
    ASSERT_TRUE(app);
    // The app route carries the page to open, the URL to paste there and the web link as a
    // fallback, which web() then returns.
    EXPECT_EQ(*app, (AgentConnectorRoute{AgentConnectorRoute::App{*page, setup.mcpURL, "https://claude.ai/add"}}));
    EXPECT_EQ(app->web(), "https://claude.ai/add");
    EXPECT_FALSE(S::installedAppPage(Kind::claude));
}

TEST(AgentConnectionSetupPresentation, CodexCommandRefusesEveryUnsafeCharacter) {
    EXPECT_EQ(S::codexCommand(setupOf("dovede_work-2")),
              "codex mcp add dovede_work-2 --url https://mcp.dovede.test/p/1");
    // A server name may hold ASCII letters, digits, hyphens and underscores. The rows cover an
    // empty name, a space, a dot, a non-ASCII letter and a semicolon. safeServerName gives no
    // value for them, and codexCommand then gives none either.
    for (const std::string name : {"", "dovede work", "dovede.work", "d\u00F6vede", "dovede;rm"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(S::safeServerName(setupOf(name)));
        EXPECT_FALSE(S::codexCommand(setupOf(name)));
    }
    // The URL must use https and name a host; the second URL has an empty one.
    EXPECT_FALSE(S::codexCommand(setupOf("dovede", "http://mcp.dovede.test/p")));
    EXPECT_FALSE(S::codexCommand(setupOf("dovede", "https:///p")));
    // The command is meant to be pasted into a shell, where these characters can end, split or
    // expand an argument. One of them anywhere in the URL refuses the whole command; it is not
    // quoted or escaped.
    for (const char unsafe : std::string_view("'\"`$;&|<>\\() \t\n")) {
        SCOPED_TRACE(std::string(1, unsafe));
        EXPECT_FALSE(S::codexCommand(setupOf("dovede", std::string("https://mcp.dovede.test/p") + unsafe + "x")));
    }
}

TEST(AgentConnectionSetupPresentation, SetupPromptPerKind) {
    // The opening ends right after "Setup steps:" and a line break, so the numbered steps can be
    // appended directly. With no steps the closing follows at once.
    const std::string opening =
        "Please connect yourself to my Dovede project \u201CLaunch\u201D, so you can report the work I ask you to "
        "track.\n\nDovede URL: https://mcp.dovede.test/p/1\n\nSetup steps:\n";
    const std::string closing =
        "\n\nDo only the steps you can finish yourself, and tell me exactly what I need to do for the rest. Approving "
        "the connection in the browser is always mine. Once it's connected (a new chat or session may be needed "
        "before the Dovede tools appear), list this project's open tasks to check it works.\n\nOnly report work to "
        "Dovede when I say \u201CTrack this work in Dovede\u201D.";
    // Stands in for the add command when the server name can't be used in one.
    const std::string generic =
        "Run `codex mcp add` with a server name of letters, digits and hyphens and the Dovede URL above. Codex opens "
        "the Dovede approval page.";
    const std::string policyGeneric =
        "If your approval_policy is \"never\", add `default_tools_approval_mode = \"approve\"` under the Dovede "
        "server's `[mcp_servers]` entry in ~/.codex/config.toml. Without it Codex refuses Dovede's write tools.";

    auto chatgpt = setupOf("dovede");
    EXPECT_EQ(S::setupPrompt(chatgpt, Kind::chatgpt), opening + closing);
    chatgpt.clients["chatgpt"] = {"Open settings", "Add it"};
    EXPECT_EQ(S::setupPrompt(chatgpt, Kind::chatgpt), opening + "1. Open settings\n2. Add it" + closing);

    // With an empty server name, both supplied steps give way to the generic instruction, and the
    // policy advice names no config section.
    auto codex = setupOf("");
    codex.clients["codex"] = {"Run codex mcp add", "Then log in"};
    EXPECT_EQ(S::setupPrompt(codex, Kind::codex), opening + "1. " + generic + "\n2. " + policyGeneric + closing);

    // The supplied step containing the unusable name is replaced, while "Approve it" is kept.
    // Numbering runs over the final list, so the policy advice becomes step 3.
    auto unsafe = setupOf("my server");
    unsafe.clients["codex"] = {"codex mcp add my server --url x", "Approve it"};
    EXPECT_EQ(S::setupPrompt(unsafe, Kind::codex),
              opening + "1. " + generic + "\n2. Approve it\n3. " + policyGeneric + closing);

    // A usable name leaves the supplied steps alone and lets the policy advice name the exact
    // section, [mcp_servers.dovede].
    auto safe = setupOf("dovede");
    safe.clients["codex"] = {"Run it"};
    EXPECT_EQ(S::setupPrompt(safe, Kind::codex),
              opening +
                  "1. Run it\n2. If your approval_policy is \"never\", add `default_tools_approval_mode = "
                  "\"approve\"` under `[mcp_servers.dovede]` in ~/.codex/config.toml. Without it Codex refuses "
                  "Dovede's write tools." +
                  closing);

    auto claude = setupOf("dovede");
    const std::string existing =
        "1. If Claude says a connector with this URL already exists, don't add another: choose Connect on the existing "
        "one in Settings \u2192 Connectors.";
    // The advice about an existing connector comes first even with no steps supplied; the warning
    // against a terminal joins it once there is an install link to open.
    EXPECT_EQ(S::setupPrompt(claude, Kind::claude), opening + existing + closing);
    claude.installLinks["claude"] = "https://claude.ai/add";
    EXPECT_EQ(S::setupPrompt(claude, Kind::claude),
              opening + existing + "\n2. Never send me to a terminal for this: give me the link above to open." +
                  closing);
}

TEST(AgentConnectGuide, ClaudeStepsFollowTheRoute) {
    auto setup = setupOf("dovede");
    // The app page is supplied, but without an install link the guide falls back to adding the
    // connector by hand in a form.
    const auto manual = S::guide(setup, Kind::claude, std::string("claude://connectors"));
    EXPECT_EQ(manual.handoff, AgentConnectHandoff::form);
    ASSERT_EQ(manual.steps.size(), 4u);
    EXPECT_EQ(manual.steps[0].text, "In Claude, open **Customize** \u2192 **Connectors**.");
    EXPECT_FALSE(manual.steps[0].isAdd());

    setup.installLinks["claude"] = "https://claude.ai/add";
    const auto web = S::guide(setup, Kind::claude, std::nullopt);
    EXPECT_TRUE(web.steps[0].isAdd());
    EXPECT_EQ(web.steps[1].text, "Check the name and URL, then choose **Add**.");
    const auto app = S::guide(setup, Kind::claude, std::string("claude://connectors"));
    // The accessory is a variant, so its type is asserted before it is read. The pointer refers
    // into app.steps and is valid as long as app lives.
    const auto* route = std::get_if<AgentConnectorRoute>(&app.steps[0].accessory);
    ASSERT_TRUE(route);
    ASSERT_TRUE(std::holds_alternative<AgentConnectorRoute::App>(route->value));
    EXPECT_EQ(std::get<AgentConnectorRoute::App>(route->value).paste, setup.mcpURL);
    EXPECT_FALSE(app.offersSetupPrompt());
    EXPECT_TRUE(app.footnote);
}

TEST(AgentConnectGuide, CodexWithAndWithoutASafeName) {
    // The guide is offered for Codex with a copyable command, provided the name and the URL both
    // pass. The guide's texts use the curly apostrophe, while the setup prompt above uses the
    // straight one, so the two wordings can't be shared as they stand.
    const auto safe = S::guide(setupOf("dovede"), Kind::codex, std::nullopt);
    EXPECT_TRUE(safe.offersSetupPrompt());
    ASSERT_EQ(safe.steps.size(), 3u);
    EXPECT_EQ(safe.steps[0].accessory,
              AgentConnectStep::Accessory(AgentConnectStep::Copy{
                  "codex mcp add dovede --url https://mcp.dovede.test/p/1", "Copy command"}));
    EXPECT_EQ(safe.steps[2].text, "If your `approval_policy` is `never`, add this under `[mcp_servers.dovede]` in "
                                  "`~/.codex/config.toml`, or Codex refuses Dovede\u2019s updates.");
    EXPECT_EQ(safe.footnote, "If the approval page doesn\u2019t open, or to reconnect later, run `codex mcp login "
                             "dovede`.");

    const auto generic = S::guide(setupOf(""), Kind::codex, std::nullopt);
    EXPECT_EQ(generic.steps[0].accessory,
              AgentConnectStep::Accessory(AgentConnectStep::Copy{"https://mcp.dovede.test/p/1", "Copy URL"}));
    // An http endpoint (a development server) gives no command either; the step still
    // hands over the URL it names.
    const auto plainHTTP = S::guide(setupOf("dovede", "http://127.0.0.1:8080/mcp/p"), Kind::codex, std::nullopt);
    // The server name is usable here, so it is the http scheme alone that swaps the command for
    // the URL.
    EXPECT_EQ(plainHTTP.steps[0].accessory,
              AgentConnectStep::Accessory(AgentConnectStep::Copy{"http://127.0.0.1:8080/mcp/p", "Copy URL"}));
    EXPECT_NE(generic.steps[2].text.find("the Dovede server\u2019s `[mcp_servers]` entry"), std::string::npos);
    EXPECT_EQ(generic.footnote, "If the approval page doesn\u2019t open, or to reconnect later, run `codex mcp login` "
                                "with the Dovede server\u2019s name.");
}

TEST(AgentConnectGuide, ChatGPTAndOtherAppsCarryNoAccessoryOrFootnote) {
    for (const Kind kind : {Kind::chatgpt, Kind::other}) {
        const auto guide = S::guide(setupOf("dovede"), kind, std::nullopt);
        EXPECT_FALSE(guide.footnote);
        EXPECT_FALSE(guide.offersSetupPrompt());
        // monostate is the empty alternative of the accessory, meaning the step has nothing to
        // copy or open.
        for (const auto& step : guide.steps) EXPECT_TRUE(std::holds_alternative<std::monostate>(step.accessory));
    }
    EXPECT_EQ(S::guide(setupOf("dovede"), Kind::chatgpt, std::nullopt).steps.size(), 3u);
    EXPECT_EQ(S::guide(setupOf("dovede"), Kind::other, std::nullopt).steps.size(), 2u);
}

}  // namespace agent_connection_setup_presentation_tests
}  // namespace dovede
