/*
 * Derives connector names, add routes, Codex commands, guides and a pasteable prompt from the
 * setup passed in, with no shared state and no required call order. `guide` picks a builder by
 * client kind: Claude's text follows from the route that `connectorRoute` finds, Codex's from
 * whether `codexCommand` yields a command. The server name passes through `safeServerName` before
 * these functions place it in a command or a configuration section, and where it fails the wording
 * turns generic. `setupPrompt` works apart from the guides: it starts from the server's own steps
 * and edits them for Claude and Codex.
 */
#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"

#include <algorithm>

#include "core/support/text/ServerURL.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::AgentConnectionSetupPresentation {

namespace {

// Counted in Unicode scalars, not bytes, and applied to the name built from the project's name.
constexpr std::size_t connectorNameLimit = 60;

// The value 0 to 15 of a hex digit in either case, or -1 for another character, so that callers
// can test for `>= 0`.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query part with its percent escapes decoded (the link already passed the URI check, so
// every escape is whole).
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, otherwise the "%" is copied as plain text. "%2D"
        // gives 2 * 16 + 13 = 45, which is "-". A multi-byte character comes out one byte per
        // escape, and a "+" stays a "+".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            // Skips the two digits; the loop's own increment passes the "%".
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// The value of the first query item named `name`; none when there is no such item or it
// has no "=".
std::optional<std::string> firstQueryValue(std::string_view query, std::string_view name) {
    // Each pass looks at the text before the next "&" and then cuts it off. For "a=1&b=2" and the
    // name "b", the first pass drops four characters and the second finds no "&", so it takes the
    // rest as the last item.
    while (true) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        const std::size_t equals = item.find('=');
        // The item's name is decoded before the comparison, so an escaped spelling matches too.
        // Without an "=" the whole item counts as the name.
        if (percentDecoded(item.substr(0, equals)) == name) {
            // The first match decides: a bare item ends the search even when a later item of the
            // same name has a value. This return also keeps `equals + 1` below from wrapping round
            // to 0.
            if (equals == std::string_view::npos) return std::nullopt;
            return percentDecoded(item.substr(equals + 1));
        }
        if (end == std::string_view::npos) return std::nullopt;
        query.remove_prefix(end + 1);
    }
}

// The first `limit` Unicode scalars of well-formed UTF-8 text.
std::string scalarPrefix(std::string_view text, std::size_t limit) {
    // Counts the bytes that begin a scalar and cuts where the first one too many begins, so a
    // multi-byte character is never split. With "aéb" and a limit of 2, the "b" at byte 3 is one
    // too many and the result is the first 3 bytes, "aé".
    std::size_t scalars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        if (scalars == limit) return std::string(text.substr(0, i));
        ++scalars;
    }
    return std::string(text);
}

// Plain range tests keep the locale out of it and turn down every non-ASCII byte. These are also
// the characters a bare TOML key may hold, which matters for the table name in
// `codexServerSection`.
bool isSafeNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Characters a shell reads specially, and white space: an endpoint holding one could turn
// the pasted command into something else.
bool isShellSensitive(char c) {
    return std::string_view(" \t\n\r\v\f'\"`$;&|<>\\()").find(c) != std::string_view::npos;
}

// Numbers from 1 by position, with a line break between steps but none after the last. An empty
// list gives empty text.
std::string numbered(const std::vector<std::string>& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) text += '\n';
        text += std::to_string(i + 1) + ". " + steps[i];
    }
    return text;
}

// A step of text alone; the `monostate` means that it has no route to open and nothing to copy.
AgentConnectStep plain(std::string text) { return AgentConnectStep{std::move(text), std::monostate{}}; }

// The route decides the opening steps, while the approval and permission steps are the same for
// all three shapes. `manualAdd` serves both the guide without a route and the one that opens the
// app, because neither of them fills in the form.
AgentConnectGuide claudeGuide(const std::optional<AgentConnectorRoute>& route) {
    AgentConnectGuide guide;
    guide.handoff = AgentConnectHandoff::form;
    const std::string manualAdd =
        "Choose **+ Add** \u2192 **Add custom connector**, paste the name and URL, then **Add**.";
    if (!route) {
        guide.steps.push_back(plain("In Claude, open **Customize** \u2192 **Connectors**."));
        guide.steps.push_back(plain(manualAdd));
    } else if (std::holds_alternative<AgentConnectorRoute::Web>(route->value)) {
        guide.steps.push_back(AgentConnectStep{
            "Opens Claude\u2019s **Add custom connector** form with the name and URL filled in.", *route});
        guide.steps.push_back(plain("Check the name and URL, then choose **Add**."));
    } else {
        // Reached for an app route: it only opens the Connectors page and copies the URL, so the
        // manual step has to follow.
        guide.steps.push_back(AgentConnectStep{"Opens Connectors in the Claude app and copies the URL.", *route});
        guide.steps.push_back(plain(manualAdd));
    }
    guide.steps.push_back(plain("Choose **Connect**, then approve Dovede in your browser."));
    guide.steps.push_back(plain("Under **Tool permissions**, set **Read-only tools** and **Write/delete tools** to "
                                "**Always allow**, so Claude doesn\u2019t stop to ask before every update."));
    guide.footnote = "If Claude says this URL already exists, choose **Connect** on that connector instead of adding "
                     "another. Claude Code signed in with your Claude account can use it too, with nothing to run in a "
                     "terminal.";
    return guide;
}

// Offers a ready command when there is one, and otherwise describes the command in words.
AgentConnectGuide codexGuide(const AgentConnectionSetup& setup) {
    AgentConnectGuide guide;
    guide.handoff = AgentConnectHandoff::command;
    if (const auto command = codexCommand(setup)) {
        guide.steps.push_back(AgentConnectStep{"In a terminal, run this. Codex opens the Dovede approval page.",
                                               AgentConnectStep::Copy{*command, "Copy command"}});
    } else {
        // The step names this project's URL, so it carries the URL to copy: without it the
        // person would have nowhere to read it from.
        guide.steps.push_back(AgentConnectStep{"In a terminal, run `codex mcp add` with a server name of letters, "
                                               "digits and hyphens and this project\u2019s Dovede URL. Codex opens "
                                               "the Dovede approval page.",
                                               AgentConnectStep::Copy{setup.mcpURL, "Copy URL"}});
    }
    guide.steps.push_back(plain("Approve Dovede in your browser."));
    guide.steps.push_back(AgentConnectStep{
        "If your `approval_policy` is `never`, add this under " + codexServerSection(setup, "\u2019") +
            " in `~/.codex/config.toml`, or Codex refuses Dovede\u2019s updates.",
        AgentConnectStep::Copy{std::string(codexApprovalLine), "Copy config line"}});
    // Asked again apart from the command, because the name can pass its check while the endpoint
    // fails and leaves no command.
    if (const auto name = safeServerName(setup)) {
        guide.footnote = "If the approval page doesn\u2019t open, or to reconnect later, run `codex mcp login " + *name +
                         "`.";
    } else {
        guide.footnote = "If the approval page doesn\u2019t open, or to reconnect later, run `codex mcp login` with the "
                         "Dovede server\u2019s name.";
    }
    return guide;
}

}  // namespace

std::optional<std::string> installedAppPage(AgentConnectionClientKind) { return std::nullopt; }

// The map is keyed by the kind's raw text. A kind that the server sent no steps for gives an empty
// list, not an error.
std::vector<std::string> steps(const AgentConnectionSetup& setup, AgentConnectionClientKind kind) {
    const auto found = setup.clients.find(std::string(rawValue(kind)));
    if (found == setup.clients.end()) return {};
    return found->second;
}

// The Claude link is asked first because its form opens with the name filled in, and the sheet
// should show that same name. A link that is absent, does not split or has no usable item falls
// through to the project's name.
std::string connectorName(const AgentConnectionSetup& setup) {
    if (const auto link = setup.installURL(AgentConnectionClientKind::claude)) {
        if (const auto parts = ServerURL::split(*link); parts && parts->query) {
            if (auto value = firstQueryValue(*parts->query, "connectorName"); value && !value->empty()) {
                return *value;
            }
        }
    }
    const std::string name = text::trimmed(setup.projectName);
    const std::string lowered = text::lowercased(name);
    // The space in the prefix makes this a whole-word test in any letter case: "dovede Mobile"
    // stays as it is, while "Dovedex" becomes "Dovede · Dovedex".
    const bool named = lowered == "dovede" || lowered.starts_with("dovede ");
    // The cut comes after the prefix, which takes 9 of the 60 scalars and leaves 51 for the
    // project's name.
    return scalarPrefix(named ? name : "Dovede \u00B7 " + name, connectorNameLimit);
}

// Without an install link there is no route, even when an app page is given. An app route carries
// the link along with the page and the URL to copy.
std::optional<AgentConnectorRoute> connectorRoute(const AgentConnectionSetup& setup, AgentConnectionClientKind kind,
                                                  const std::optional<std::string>& appPage) {
    auto link = setup.installURL(kind);
    if (!link) return std::nullopt;
    if (appPage) return AgentConnectorRoute{AgentConnectorRoute::App{*appPage, setup.mcpURL, std::move(*link)}};
    return AgentConnectorRoute{AgentConnectorRoute::Web{std::move(*link)}};
}

std::optional<std::string> safeServerName(const AgentConnectionSetup& setup) {
    // The empty name needs its own test, since `all_of` is true for an empty range.
    if (setup.serverName.empty() || !std::ranges::all_of(setup.serverName, isSafeNameCharacter)) return std::nullopt;
    return setup.serverName;
}

// The parts are joined without quoting, so each one has to pass its check first. An endpoint with
// "&" in its query, for example, gives no command, and callers then need another way to show the
// URL.
std::optional<std::string> codexCommand(const AgentConnectionSetup& setup) {
    const auto parts = ServerURL::split(setup.mcpURL);
    if (!parts || parts->scheme != "https" || !parts->host || parts->host->empty()) return std::nullopt;
    // Non-ASCII text never gets past the split, so a byte test covers every character.
    if (std::ranges::any_of(setup.mcpURL, isShellSensitive)) return std::nullopt;
    const auto name = safeServerName(setup);
    if (!name) return std::nullopt;
    return "codex mcp add " + *name + " --url " + setup.mcpURL;
}

// The name "dovede-1" gives `[mcp_servers.dovede-1]` in backticks. The caller passes the
// apostrophe for the generic wording because the guide uses the curly one and the prompt the
// straight one.
std::string codexServerSection(const AgentConnectionSetup& setup, std::string_view apostrophe) {
    if (const auto name = safeServerName(setup)) return "`[mcp_servers." + *name + "]`";
    return "the Dovede server" + std::string(apostrophe) + "s `[mcp_servers]` entry";
}

// Edits a copy of the server's steps and numbers it only at the end, so steps that are dropped or
// put in front leave no gaps. Kinds other than Claude and Codex keep the server's list unchanged.
std::string setupPrompt(const AgentConnectionSetup& setup, AgentConnectionClientKind kind) {
    std::vector<std::string> list = steps(setup, kind);
    if (kind == AgentConnectionClientKind::claude) {
        list.emplace_back("If Claude says a connector with this URL already exists, don't add another: choose Connect "
                          "on the existing one in Settings \u2192 Connectors.");
        // The sentence points to a link, so it is added only when the setup has one.
        if (setup.installURL(AgentConnectionClientKind::claude)) {
            list.emplace_back("Never send me to a terminal for this: give me the link above to open.");
        }
    } else if (kind == AgentConnectionClientKind::codex) {
        if (!safeServerName(setup)) {
            // The server's own steps name the unusable server name; drop them for the
            // generic instruction.
            if (setup.serverName.empty()) {
                // An empty name would be found in every step, so no step can be kept.
                list.clear();
            } else {
                // Matches the name anywhere in a step, even inside a longer word.
                std::erase_if(list, [&setup](const std::string& step) {
                    return step.find(setup.serverName) != std::string::npos;
                });
            }
            // Goes in front because the steps that remain assume the server has been added. "The
            // Dovede URL above" is the line that the prompt prints before its steps.
            list.insert(list.begin(), "Run `codex mcp add` with a server name of letters, digits and hyphens and the "
                                      "Dovede URL above. Codex opens the Dovede approval page.");
        }
        // Added whether or not the name passed, so the Codex list is never empty.
        list.push_back("If your approval_policy is \"never\", add `" + std::string(codexApprovalLine) + "` under " +
                       codexServerSection(setup, "'") +
                       " in ~/.codex/config.toml. Without it Codex refuses Dovede's write tools.");
    }
    return "Please connect yourself to my Dovede project \u201C" + setup.projectName +
           "\u201D, so you can report the work I ask you to track.\n\nDovede URL: " + setup.mcpURL +
           "\n\nSetup steps:\n" + numbered(list) +
           "\n\nDo only the steps you can finish yourself, and tell me exactly what I need to do for the rest. "
           "Approving the connection in the browser is always mine. Once it's connected (a new chat or session may "
           "be needed before the Dovede tools appear), list this project's open tasks to check it works."
           "\n\nOnly report work to Dovede when I say \u201CTrack this work in Dovede\u201D.";
}

// `appPage` affects the Claude guide alone. `other` leaves the switch for the generic text at the
// end.
AgentConnectGuide guide(const AgentConnectionSetup& setup, AgentConnectionClientKind kind,
                        const std::optional<std::string>& appPage) {
    switch (kind) {
    case AgentConnectionClientKind::claude: return claudeGuide(connectorRoute(setup, kind, appPage));
    case AgentConnectionClientKind::chatgpt:
        return AgentConnectGuide{
            AgentConnectHandoff::form,
            {plain("In ChatGPT, open **Settings** \u2192 **Apps & Connectors** \u2192 **Create** (developer mode)."),
             plain("Paste the name and URL, choose **OAuth**, then create the connector."),
             plain("Approve Dovede in your browser.")},
            std::nullopt};
    case AgentConnectionClientKind::codex: return codexGuide(setup);
    case AgentConnectionClientKind::other: break;
    }
    return AgentConnectGuide{AgentConnectHandoff::form,
                             {plain("In your AI app, add a custom MCP connector with the name and URL."),
                              plain("Approve Dovede in your browser.")},
                             std::nullopt};
}

}  // namespace dovede::AgentConnectionSetupPresentation
