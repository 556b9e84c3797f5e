#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/StoredInvite.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace httplib {
struct Request;
}  // namespace httplib

// The identifiers, request fields, limits and small records every area of the workspace
// API reads and writes the same way.
namespace dovede::devserver {

inline constexpr std::size_t maximumNameLength = 200;
inline constexpr std::size_t maximumFilenameLength = 255;
inline constexpr std::int64_t inviteLifetimeSeconds = 14 * 24 * 60 * 60;
inline constexpr std::size_t maximumImportedTasks = 2000;
inline const std::string uuidPattern =
    "([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})";
// A workspace, a project of it, and a team, as route patterns capturing their ids.
inline const std::string workspacePattern = "/api/v1/workspaces/" + uuidPattern;
inline const std::string projectPattern = workspacePattern + "/projects/" + uuidPattern;
inline const std::string teamPattern = "/api/v1/teams/" + uuidPattern;

// Lower-case UUID text for workspace, project and other server records; absent when the
// text is not a UUID.
std::optional<std::string> recordID(const std::string& text);
// Accounts are named by their upper-case UUID text, as the account database mints them.
std::optional<std::string> accountID(const std::string& text);
std::string newID();
// 32 random bytes in URL-safe base64: a refresh or access token.
std::string randomToken();

std::optional<std::string> stringField(const nlohmann::json& body, const char* key);
// A name that is not blank and not too long, trimmed.
std::optional<std::string> nameField(const nlohmann::json& body, const char* key);
bool hasLineBreakOrControl(const std::string& text);
// Names shown to other people (an account's, a workspace's, a project's, a team's, a
// company's) are one line of visible text: a control character would reach every other
// member's screen as it was sent. The sentence their refusal carries, and whether the
// body's field is text holding a C0 control character or DEL.
inline constexpr const char* controlInNameSentence = "A name cannot contain line breaks or control characters.";
bool nameHasControl(const nlohmann::json& body, const char* key);
bool validEmail(const std::string& email);
bool isBoardMode(const std::string& mode);

nlohmann::json inviteJSON(const StoredInvite& invite, const char* targetKey);
nlohmann::json notificationJSON(const WorkspaceDatabase::Notification& note);

// A member's person in the project: stable for the account, so every project names the
// same account by the same person.
std::string personIDOf(const std::string& userID);

// Text as one query value: everything but the unreserved characters percent-encoded.
std::string queryEscaped(std::string_view text);
// Text as it may stand inside an HTML element or a quoted attribute.
std::string htmlEscaped(std::string_view text);

// The query parameter as a whole non-negative decimal number.
std::optional<std::int64_t> sequenceParameter(const httplib::Request& request, const char* name);

}  // namespace dovede::devserver
