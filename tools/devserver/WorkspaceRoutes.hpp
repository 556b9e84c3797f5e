#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace dovede::devserver {

class AccountDatabase;
class RefusedAppendRows;
class LargeAnswerTurns;
class PresignedStorage;
class ProjectLogs;
class WorkspaceDatabase;
struct StoredUser;

// What the workspace routes need from the server around them.
struct WorkspaceRoutesContext {
    WorkspaceDatabase& workspaces;
    AccountDatabase& accounts;
    ProjectLogs& logs;
    PresignedStorage& storage;
    // The account behind the request's bearer token, or nothing with the 401 set.
    std::function<std::optional<StoredUser>(const httplib::Request&, httplib::Response&)> authenticate;
    // Unix seconds.
    std::function<std::int64_t()> now;
    // "http://127.0.0.1:PORT", for the presigned URLs.
    std::function<std::string()> baseURL;
    std::int64_t maximumAttachmentBytes = 0;
    std::int64_t presignedURLLifetimeSeconds = 15 * 60;
    // For tests only (a server started with its test faults): serves the routes that seed
    // what an outside party would create, such as an agent application's pending consent.
    bool testRoutes = false;
    // For tests only: runs while an account's world-model ingest holds its turn, before it
    // writes, with the account's id.
    std::function<void(const std::string& accountID)> whileIngesting;
    // A project's event listing is read and written this many bytes of envelopes at a time;
    // a longer one is a large answer, and takes one of the turns for them, asked for before
    // anything is read for the listing (`EventListingAnswer`).
    std::size_t answerPageBytes = 256 * 1024;
    std::shared_ptr<LargeAnswerTurns> largeAnswers;
    // Each account's appends refused on arrival in a row.
    std::shared_ptr<RefusedAppendRows> refusedAppendRows;
    // For tests only: runs before each piece of a large answer is made, with the reading
    // account's id; a test holds an account's answers there.
    std::function<void(const std::string& accountID)> beforeAnswerPiece;
    // For tests only: runs before each page of a project's events is read for a listing.
    std::function<void(const std::string& accountID)> beforeAnswerPage;
    // For tests only: runs before each piece of a shared project's history is stored, with
    // the sharing account's id; a test holds an account's shares there.
    std::function<void(const std::string& accountID)> beforeSharePiece;
    // The account an e-mail and password sign in, by the account server's own check.
    std::function<std::optional<StoredUser>(const std::string& email, const std::string& password)> signIn;
};

// The workspace API: workspaces, projects and their event logs, invitations,
// notifications, attachments with their presigned transfers, imports, teams,
// availability and the agent endpoints. Every route but the presigned transfers (which
// carry their own signature) first authenticates the bearer token; every workspace
// route then requires membership, and a non-member gets the same 404 as for a
// workspace that does not exist.
class WorkspaceRoutes {
public:
    explicit WorkspaceRoutes(WorkspaceRoutesContext context);
    ~WorkspaceRoutes();
    WorkspaceRoutes(const WorkspaceRoutes&) = delete;
    WorkspaceRoutes& operator=(const WorkspaceRoutes&) = delete;

    void install(httplib::Server& server);

    // Whether the account is a member of the workspace the text names (a deleted one
    // included), as the workspace routes check it before anything else.
    bool reachesWorkspace(const std::string& workspaceText, const StoredUser& user);
    // Whether an Authorization field holds a live agent connection's access token, by the
    // MCP endpoint's own check (`AgentBearer`).
    bool holdsLiveAgentToken(std::string_view authorization);

    // Accounts' persons in every project set to the server's names for them, where a
    // project holds them otherwise (`AccountPersonWrites`); run once the logs are loaded.
    void setAccountPeopleRight();
    // The account's person in the projects it reaches, after its display name changed.
    void accountRenamed(const StoredUser& user);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dovede::devserver
