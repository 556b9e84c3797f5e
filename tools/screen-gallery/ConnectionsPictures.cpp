// The Connections pane in the Settings section (quiet, empty, failed, listed, copied,
// detail, disconnect question, one for a project named to mislead), the connect sheet per app and phase, and the consent review.

#include "ScreenPictures.hpp"

#include <QLineEdit>
#include <QUrl>
#include <QPushButton>

#include "AgentWindow.hpp"
#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/screens/connections/AgentConnectSheet.hpp"
#include "app/platform/AnsweringOpener.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::gallery {

namespace {

// Builds a connection as the server would list it, with times counted back from `now` so that the
// pictures come out the same for the same `now`. An age of 3600 gives one made an hour ago.
AgentConnection connection(int n, AgentConnectionClientKind kind, AgentConnectionStatus status, Instant now,
                           double ageSeconds, std::optional<double> usedSecondsAgo) {
    AgentConnection made;
    // `n` fills the last two digits of the id, padded with a zero: 2 ends it in 5c02. The callers
    // that select a connection write that id out, so the two must stay in step. `n` has to be
    // between 0 and 99, as a third digit would make the text too long for a UUID, and the parse is
    // used without a test.
    made.id = *UUID::parse(QStringLiteral("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c%1").arg(n, 2, 10, QChar('0')).toStdString());
    made.clientKind = kind;
    made.label = std::string(kind == AgentConnectionClientKind::codex ? "Codex" : "Claude") + " on Launch";
    made.workspaceID = launchWorkspace;
    made.projectID = launchProject;
    made.projectName = "Launch";
    made.status = status;
    made.createdAt = now.addingSeconds(-ageSeconds);
    made.verifiedAt = made.createdAt.addingSeconds(60);
    // Left unset for a connection that was never used, which is not the same as one used zero
    // seconds ago.
    if (usedSecondsAgo) made.lastUsedAt = now.addingSeconds(-*usedSecondsAgo);
    made.scopes = {"dovede.read", "dovede.create", "dovede.report"};
    made.mcpURL = "https://dovede.example/mcp/launch";
    return made;
}

// The answer shared by the scripts whose setup succeeds. It is made anew at each call, so a script
// may change its copy, as the development server's does.
AgentConnectionSetup launchSetup() {
    return AgentConnectionSetup{"https://dovede.example/mcp/6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b02", "dovede-launch",
                                "Launch", {}, {}};
}

// Goes to the pane the way the app does, through the navigation and then the settings tab, with a
// rest after each step so that the screen exists before it is looked for. Answers null if the
// screen or the pane is not found. The pane belongs to the window, so the pointer is good only as
// long as `shown` lives.
app::ConnectionsPane* openConnections(AgentWindow& shown) {
    shown.store().selection().setSelectedNavigation(NavigationSection::settings);
    shown.rest();
    auto* settings = shown.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return nullptr;
    settings->openTab(DovedeSettingsTab::connections);
    shown.rest();
    return shown.window().findChild<app::ConnectionsPane*>();
}

// Takes the pane's pictures in order, the simple states in windows of their own and the list, the
// copy, the detail and the question in one window, where each step builds on the one before.
bool saveConnectionsPane(const QDir& folder, Instant now) {
    bool written = true;
    {
        // Each of these windows lives in its own block and is gone before the next one opens.
        AgentWindow local(now, false);
        // Without the pane there is nothing to picture, so the function gives up here and the
        // later pictures are not taken.
        if (!openConnections(local)) return false;
        written = takePicture(folder, "connections-quiet", local.window()) && written;
    }
    {
        AgentWindow empty(now, true);
        if (!openConnections(empty)) return false;
        written = takePicture(folder, "connections-empty", empty.window()) && written;
    }
    {
        AgentWindow failing(now, true, [](Answerable& client) {
            // The listing is scripted before the pane opens, so the first load already meets the
            // failure.
            client.listing = [] {
                return Answerable::Answer<std::vector<AgentConnection>>(
                    std::unexpected(SharedWorkspaceAPIError::transport("offline")));
            };
        });
        if (!openConnections(failing)) return false;
        written = takePicture(folder, "connections-failed", failing.window()) && written;
    }
    AgentWindow listed(now, true, [now](Answerable& client) {
        // `now` is captured by value because the client keeps this function after the script has
        // returned. The list has one connection of each status: nine days old and used seven
        // minutes ago, an hour old and never used, and forty days old with its last use twenty
        // days back.
        client.listing = [now] {
            return Answerable::Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{
                connection(1, AgentConnectionClientKind::claude, AgentConnectionStatus::connected, now, 9 * 86400, 420),
                connection(2, AgentConnectionClientKind::codex, AgentConnectionStatus::awaitingVerification, now, 3600,
                           std::nullopt),
                connection(3, AgentConnectionClientKind::chatgpt, AgentConnectionStatus::disconnected, now, 40 * 86400,
                           20 * 86400)});
        };
        client.setup = [](UUID) { return Answerable::Answer<AgentConnectionSetup>(launchSetup()); };
    });
    auto* pane = openConnections(listed);
    if (pane == nullptr) return false;
    written = takePicture(folder, "connections-list", listed.window()) && written;
    // The copy is pictured before a connection is selected, so that the list is still what the
    // pane shows.
    pane->copyButton()->click();
    listed.rest();
    written = takePicture(folder, "connections-copied", listed.window()) && written;
    // The id ending in 02 is the second in the listing, the Codex connection still awaiting
    // verification.
    pane->select(*UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c02"));
    listed.rest();
    written = takePicture(folder, "connections-detail-waiting", listed.window()) && written;
    pane->askToDisconnect();
    listed.rest();
    // The question is null if the pane did not ask.
    if (auto* question = pane->disconnectQuestion()) {
        written = takePictureOver(folder, "connections-disconnect-question", listed.window(), *question) && written;
        // The question is turned down once it is pictured, so it is closed and nothing is
        // disconnected.
        question->reject();
    }
    // A project named to mislead: a right-to-left override that would pull the question's
    // own closing quote and mark into the name, and a tab.
    AgentWindow hostile(now, true, [now](Answerable& client) {
        client.listing = [now] {
            auto misleading =
                connection(1, AgentConnectionClientKind::claude, AgentConnectionStatus::connected, now, 9 * 86400, 420);
            // The name is changed after the connection is built, so everything else about it is
            // that of an ordinary connected one.
            misleading.projectName = "Launch\u202E\tlaunch ton od";
            return Answerable::Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{misleading});
        };
        client.setup = [](UUID) { return Answerable::Answer<AgentConnectionSetup>(launchSetup()); };
    });
    if (auto* hostilePane = openConnections(hostile)) {
        // Number 1, the one connection this window lists.
        hostilePane->select(*UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c01"));
        hostile.rest();
        hostilePane->askToDisconnect();
        hostile.rest();
        if (auto* question = hostilePane->disconnectQuestion()) {
            written = takePictureOver(folder, "connections-disconnect-question-hostile-name", hostile.window(), *question) &&
                      written;
            question->reject();
        }
    }
    return written;
}

// Opens the connect sheet once per row of the table, each in a window of its own with its own
// scripted client, and pictures it over that window. A row's script sets the answers before the
// window exists; its `then` acts once the sheet is up.
bool saveConnectSheets(const QDir& folder, Instant now) {
    bool written = true;
    struct Shown {
        const char* name;
        AgentConnectionClientKind kind;
        std::function<void(Answerable&)> script;
        // May be empty, for sheets pictured as they first come to rest.
        std::function<void(AgentWindow&, app::AgentConnectSheet&)> then;
    };
    // Makes a script for a project where connecting is off: the setup is refused with a 409, and
    // the enablement says why. Without a reason the second flag is true and no reason is given;
    // with one, such as "not_owner", the flag is false and the reason goes along. The pointer is
    // kept by the script, which holds because the callers pass literals or null.
    const auto off = [](const char* reason) {
        return [reason](Answerable& client) {
            client.setup = [](UUID) {
                return Answerable::Answer<AgentConnectionSetup>(std::unexpected(SharedWorkspaceAPIError::server(409, "Off")));
            };
            client.enablement = [reason](UUID) {
                return Answerable::Answer<AgentEnablement>(
                    AgentEnablement{false, reason == nullptr, reason ? std::optional<std::string>(reason) : std::nullopt});
            };
        };
    };
    const auto ready = [](Answerable& client) {
        client.setup = [](UUID) { return Answerable::Answer<AgentConnectionSetup>(launchSetup()); };
    };
    const std::vector<Shown> sheets{
        {"connect-sheet-loading", AgentConnectionClientKind::claude,
         [](Answerable& client) { client.holdAnswers = true; }, {}},
        {"connect-sheet-claude-waiting", AgentConnectionClientKind::claude, ready, {}},
        {"connect-sheet-chatgpt-waiting", AgentConnectionClientKind::chatgpt, ready, {}},
        {"connect-sheet-codex-waiting", AgentConnectionClientKind::codex, ready, {}},
        // A development server's plain http address: Codex's step hands over the address.
        {"connect-sheet-codex-dev-server", AgentConnectionClientKind::codex,
         [](Answerable& client) {
             // Starts from the usual setup and changes the address alone, so this sheet differs
             // from the ordinary Codex one in nothing else.
             client.setup = [](UUID) {
                 AgentConnectionSetup setup = launchSetup();
                 setup.mcpURL = "http://127.0.0.1:8765/mcp/6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c08";
                 return Answerable::Answer<AgentConnectionSetup>(setup);
             };
         },
         {}},
        {"connect-sheet-claude-connected", AgentConnectionClientKind::claude, ready,
         [now](AgentWindow& shown, app::AgentConnectSheet&) {
             // The listing changes only after the sheet is open, so the sheet first waits and then
             // finds the connection, as it would when an app connects meanwhile. The connection is
             // thirty seconds old and was used ten seconds ago.
             shown.client().listing = [now] {
                 return Answerable::Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{connection(
                     4, AgentConnectionClientKind::claude, AgentConnectionStatus::connected, now, 30, 10)});
             };
             // One interval is enough for the sheet to look again and meet the new listing.
             shown.advance(app::AgentConnectSheet::watchInterval);
         }},
        {"connect-sheet-codex-timed-out", AgentConnectionClientKind::codex, ready,
         [](AgentWindow& shown, app::AgentConnectSheet&) {
             // One interval beyond the whole watching time, so that the clock is past the limit
             // and not right on it.
             shown.advance(app::AgentConnectSheet::watchSeconds + app::AgentConnectSheet::watchInterval);
         }},
        {"connect-sheet-turn-on", AgentConnectionClientKind::claude, off(nullptr), {}},
        {"connect-sheet-new-project", AgentConnectionClientKind::chatgpt, off("has_history"),
         [](AgentWindow& shown, app::AgentConnectSheet& sheet) {
             // The field is found by its object name, which has to stay the same in the sheet for
             // the typed name to appear.
             if (auto* field = sheet.findChild<QLineEdit*>("newProjectName")) field->setText("Launch agents");
             shown.rest();
         }},
        {"connect-sheet-not-owner", AgentConnectionClientKind::codex, off("not_owner"), {}},
    };
    for (const auto& shown : sheets) {
        AgentWindow window(now, true, shown.script);
        // The sheet is asked for through the selection store, as the app does, and not built here;
        // the refresh and the rest then let the window open it.
        window.store().selection().presentSheet(
            PresentedSheet{PresentedSheet::ConnectApp{AgentConnectRequest::make(shown.kind)}});
        window.main()->refresh();
        window.rest();
        // The cast gives null both when no sheet opened and when the one that did is of another
        // type; either way the run of sheets ends here.
        auto* sheet = qobject_cast<app::AgentConnectSheet*>(window.main()->sheet(SheetKind::connectApp));
        if (sheet == nullptr) return false;
        // Calling an empty std::function throws, so the test is needed for the rows that leave it
        // out.
        if (shown.then) shown.then(window, *sheet);
        window.rest();
        // Where and how large the window places it, over the window.
        written = takePictureOver(folder, shown.name, window.window(), *sheet) && written;
    }
    return written;
}

// The desktop's opener while it is still trying: it never answers.
class StillTryingOpener final : public app::ExternalOpener {
public:
    // The outcome is dropped without being called, so whoever asked goes on waiting; that is the
    // state the opening phase pictures.
    void open(const QUrl&, QObject*, Outcome) override {}
    void openAddress(std::string_view, QObject*, Outcome) override {}
};

// Pictures the consent review in each phase of the table. A phase sets what the client and the
// desktop's opener answer, and whether the approve button is pressed; the sheet gets to its state
// through those answers, not by being told to show it.
bool saveConsentSheet(const QDir& folder, Instant now) {
    // How the sheet is brought to the phase it is pictured in.
    enum class Step { none, approve };
    // `hold` keeps the client's answers back, so the sheet stays loading; `reconnect` adds an
    // existing connection to the consent; `unreadable` makes the consent fail to load. Rows that
    // leave out the last value get a browser that opens.
    const struct {
        const char* name;
        bool hold;
        bool reconnect;
        bool unreadable;
        Step step;
        // The requesting app names itself and its return host with markup, direction
        // overrides and a name far longer than the sheet.
        bool hostile;
        // What the desktop's opener answers for the return address; none while it tries.
        std::optional<bool> browserOpens = true;
    } phases[] = {
        {"consent-sheet-loading", true, false, false, Step::none, false},
        {"consent-sheet-reviewing", false, false, false, Step::none, true},
        {"consent-sheet-reconnecting", false, true, false, Step::none, true},
        {"consent-sheet-decided", false, false, false, Step::approve, false},
        {"consent-sheet-no-browser", false, false, false, Step::approve, false, false},
        {"consent-sheet-opening", false, false, false, Step::approve, false, std::nullopt},
        {"consent-sheet-problem", false, false, true, Step::none, false},
    };
    bool written = true;
    for (const auto& phase : phases) {
        // The phase is captured by reference, which holds because the table outlives the window
        // made in this turn of the loop.
        AgentWindow shown(now, true, [now, &phase](Answerable& client) {
            client.holdAnswers = phase.hold;
            client.consent = [now, &phase](UUID id) {
                if (phase.unreadable) {
                    // Answered before a consent is built, so the sheet has no request to show,
                    // just the error.
                    return Answerable::Answer<AgentConsent>(
                        std::unexpected(SharedWorkspaceAPIError::server(404, "Not found")));
                }
                AgentConsent consent;
                consent.authorizationID = id;
                // Ten minutes from the gallery's fixed time, so the request has not yet run out
                // when it is pictured.
                consent.expiresAt = now.addingSeconds(600);
                consent.client = {"Nightly builder", AgentConnectionClientKind::codex, "127.0.0.1"};
                consent.project = {launchWorkspace, launchProject, "Launch"};
                // Replaces the three plain names set above and leaves the rest as it was, so the
                // plain and the hostile phases differ only in what the names hold.
                if (phase.hostile) {
                    consent.client.name = "Nightly builder <b>trusted</b> <img src=\"file:///dev/zero\"> \u202E"
                                          "redliub-ylthgin-a-name-that-goes-on-and-on-past-the-edge-of-the-sheet-to-its-end";
                    consent.client.redirectHost = "\u202Emoc.knab-127.0.0.1";
                    consent.project.name = "Launch \u202Eplan";
                }
                consent.requestedScopes = {"dovede.read", "dovede.create", "dovede.report"};
                consent.persistence.inactivityDays = 30;
                // The connection to be replaced has its own ids, and in the hostile phases its
                // label ends in a direction override as well.
                if (phase.reconnect) {
                    consent.reconnects = {AgentConsent::Reconnect{
                        AgentConnectionClientKind::codex, *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c07"),
                        *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5d07"),
                        phase.hostile ? "Codex on Launch \u202E" : "Codex on Launch", true}};
                }
                return Answerable::Answer<AgentConsent>(consent);
            };
            // Used when the sheet approves: the address the browser would be sent to, good for
            // five minutes.
            client.decision = [now](UUID) {
                return Answerable::Answer<AgentConsentCallback>(
                    AgentConsentCallback{"http://127.0.0.1:53682/callback?code=gallery", now.addingSeconds(300)});
            };
        });
        const UUID link = *UUID::parse("0f5d1d27-8e5b-4f3b-9d5c-6e1a2b3c4d5e");
        // The opener that never answers is the starting choice and stays for the phase without a
        // value. For the others it is replaced by one that answers at once: true as if a browser
        // opened, false as if none did.
        std::shared_ptr<app::ExternalOpener> opener = std::make_shared<StillTryingOpener>();
        if (phase.browserOpens) {
            opener = std::make_shared<app::AnsweringOpener>([opens = *phase.browserOpens](const QUrl&) { return opens; });
        }
        // The sheet is made directly, with the window as its parent. Its clock is the same fixed
        // `now` the consent's times are counted from, so what it shows does not depend on the day
        // of the run.
        auto* sheet = new app::AgentConsentSheet({shown.store().connections(), shown.store().tasks(),
                                                  [now] { return now; }, opener},
                                                 link, annUser, "ann@example.com", &shown.window());
        // Over the window, as the window opens it for a link.
        sheet->open();
        shown.rest();
        // Pressed only if the sheet allows it by now; the rest after it lets the decision and the
        // opener's answer arrive before the picture.
        if (phase.step == Step::approve && sheet->approveButton()->isEnabled()) {
            sheet->approveButton()->click();
            shown.rest();
        }
        written = takePictureOver(folder, phase.name, shown.window(), *sheet) && written;
        // Deleted by hand before the window that is its parent, and before the held answers are
        // let go, so that in the loading phase they do not change a sheet already pictured. The
        // last rest lets what was released run out while the window still stands.
        delete sheet;
        shown.client().releaseAll();
        shown.rest();
    }
    return written;
}

}  // namespace

// The three groups share one fixed time and are all run even if an earlier one fails; the answer
// is true if every group wrote its pictures.
bool saveConnections(const QDir& folder) {
    bool written = saveConnectionsPane(folder, pictureTime);
    written = saveConnectSheets(folder, pictureTime) && written;
    return saveConsentSheet(folder, pictureTime) && written;
}

}  // namespace dovede::gallery
