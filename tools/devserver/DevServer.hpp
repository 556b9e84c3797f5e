#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devserver/ConnectionFrontEnd.hpp"

namespace dovede::devserver {

class FaultScript;
class LargeAnswerTurns;
class ProjectLogs;

struct DevServerOptions {
    std::filesystem::path dataFolder;
    // 0 picks a free port.
    int port = 0;
    // PBKDF2 rounds for new passwords; tests lower it, stored hashes keep their own.
    int passwordIterations = 600'000;
    std::int64_t accessTokenLifetimeSeconds = 15 * 60;
    std::int64_t refreshTokenLifetimeSeconds = 30 * 24 * 60 * 60;
    // Unix seconds; the system clock when empty.
    std::function<std::int64_t()> clock;
    // The largest request body accepted by the account routes.
    std::size_t maximumRequestBytes = 64 * 1024;
    // The largest body of the other workspace routes (an appended command, an invitation,
    // …).
    std::size_t maximumWorkspaceRequestBytes = 256 * 1024;
    // A shared local project carries its whole history.
    std::size_t maximumShareBytes = 64 * 1024 * 1024;
    // An import request's ceiling.
    std::size_t maximumImportBytes = 26'214'400;
    // A world-model ingest's ceiling: a batch of 500 envelopes, the most a client sends.
    std::size_t maximumWorldModelIngestBytes = 2 * 1024 * 1024;
    // The largest attachment accepted, and so the largest presigned upload.
    std::int64_t maximumAttachmentBytes = 52'428'800;
    // A JSON body's elements (arrays, objects, and each element after a first) may number
    // one per this many bytes of its route's limit: parsing builds a value per element, so
    // a body of empty arrays would otherwise cost some fifty times its size in memory.
    std::size_t bytesPerJsonElement = 16;
    // Connections: the header section's size and deadline, idle and stalled connections,
    // and the threads that run handlers (reading requests never holds one).
    ConnectionLimits connections;
    // The time the connections' deadlines are kept in; the steady clock when empty. Tests
    // pass one they move, so a deadline passes without waiting for it.
    std::function<std::chrono::steady_clock::time_point()> connectionClock;
    // For tests only: serves "/test/faults" (POST a fault, DELETE all) and applies the
    // scripted faults. Never on unless a test or `--test-faults` asks for it.
    bool testFaults = false;
    // How a scripted delay waits; the real clock when empty. Tests pass one that records.
    std::function<void(std::chrono::milliseconds)> sleeper;
    // A project's event listing is read from the database and written to the client this
    // many bytes of envelopes at a time; a longer listing is a large answer, written off the
    // workers a page at a time. An account has at most `largeAnswersPerAccount` of them under
    // way at once and the server `largeAnswersAtOnce` (an account's second and later ones
    // only while fewer than half of those are under way): one more is answered 503 with
    // Retry-After, and its connection is read again only after that. The server's bound is
    // half the workers: however many accounts read long histories, the pieces being made
    // leave the other half to everyone else.
    std::size_t answerPageBytes = 256 * 1024;
    std::size_t largeAnswersPerAccount = 2;
    std::size_t largeAnswersAtOnce = 4;
    // For tests only: runs on a worker before each piece of a large answer is made, with
    // the reading account's id; a test holds an account's answers there.
    std::function<void(const std::string& accountID)> beforeAnswerPiece;
    // For tests only: runs before each page of a project's events is read for a listing,
    // with the reading account's id; a test counts the pages read there.
    std::function<void(const std::string& accountID)> beforeAnswerPage;
    // For tests only: runs on a worker before each piece of a shared project's history is
    // stored, with the sharing account's id; a test holds an account's shares there.
    std::function<void(const std::string& accountID)> beforeSharePiece;
    // For tests only: runs when an account's large body begins to wait for a turn (see
    // `ConnectionLimits::largeBodiesAtOnce`), with the account's id.
    std::function<void(const std::string& accountID)> awaitingLargeBodyTurn;
    // For tests only: runs on the connections' loop when an account's append begins to wait
    // for its turn (`appendsPerAccount`), with the account's id.
    std::function<void(const std::string& accountID)> awaitingAppendTurn;
    // For tests only: runs on a worker once a request's answer is written, before the worker
    // lets the request go; a test holds it there.
    std::function<void(const RequestHead&)> answerWritten;
    // For tests only: runs on a worker before a sign-in's or a sign-up's password is checked
    // or hashed, with the address it names (normalised); a test holds one address's checks there.
    std::function<void(const std::string& email)> beforePasswordCheck;
    // For tests only: runs while an account's world-model ingest holds its turn, before it
    // writes; a test holds one account's ingest there.
    std::function<void(const std::string& accountID)> whileIngesting;
    // How long a request waits for its project's turn to write before it is answered 503
    // with Retry-After; `ProjectLogs::defaultTurnWait` when empty.
    std::optional<std::chrono::milliseconds> projectTurnWait;
    // For tests only: runs while a request holds a project's turn with its lock let go (see
    // `ProjectLogs::TurnHooks`); a test holds a project's turn there.
    std::function<void(const std::string& projectID)> whileProjectTurnHeld;
    // An account's appends answered at once, whatever project they name and however many
    // connections they come by; the others wait their turn, holding no worker, each at most
    // `projectTurnWait`, and are answered 429 with Retry-After past it (`HolderTurnRule`).
    std::size_t appendsPerAccount = 1;
};

// The development server, on 127.0.0.1 only: the account API and the workspace API
// (workspaces, project event logs, invitations, notifications, attachments through
// presigned URLs it serves itself, imports, teams). The identity-service token exchange
// answers 501: this server has no identity service behind it.
class DevServer {
public:
    // Opens the data folder (created when missing) and binds the port.
    static std::expected<std::unique_ptr<DevServer>, std::string> open(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int port() const;
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port()); }

    // Serves on a thread of its own until `stop`.
    void start();
    // Serves on the calling thread until `stop` (from another thread or a signal watcher).
    void run();
    void stop();

    // The fault script of a server started with `testFaults`; null otherwise.
    FaultScript* faults();
    // The projects' logs (tests read how many requests wait in a project's line).
    ProjectLogs& projectLogs();
    // The large answers each account has under way (tests read how many).
    const LargeAnswerTurns& largeAnswers() const;

private:
    struct Impl;
    explicit DevServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dovede::devserver
