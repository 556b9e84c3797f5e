/*
 * Turns request text and JSON fields into checked values, and stored records into the JSON the API
 * answers with. The functions share no mutable state. The parsers answer nullopt for missing and
 * malformed input alike, so a caller cannot tell the two apart from the result. The name checks
 * both read through `stringField`, and ids pass through `UUID::parse`, which settles their letter
 * case.
 */
#include "devserver/RouteFields.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>

#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/ApiReply.hpp"

namespace dovede::devserver {

using Json = nlohmann::json;
using ApiReply::timestamp;

std::optional<std::string> recordID(const std::string& text) {
    auto parsed = UUID::parse(text);
    if (!parsed) return std::nullopt;
    return parsed->lowercaseString();
}

std::optional<std::string> accountID(const std::string& text) {
    auto parsed = UUID::parse(text);
    if (!parsed) return std::nullopt;
    return parsed->uuidString();
}

std::string newID() { return UUID::random().lowercaseString(); }

std::string randomToken() {
    std::string bytes(32, '\0');
    // Anything but 1 from `RAND_bytes` is a failure; throwing keeps the zero-filled buffer from
    // going out as a token.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return base64::encodeURL(bytes);
}

// Every byte outside the unreserved characters encoded, as in a request path segment.
std::string queryEscaped(std::string_view text) { return SharedWorkspaceRequestBuilding::pathSegment(text); }

std::string htmlEscaped(std::string_view text) {
    std::string out;
    // One pass over the input, so the ampersand of an entity just written is not escaped again:
    // a&b becomes a&amp;b.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> stringField(const Json& body, const char* key) {
    auto found = body.find(key);
    // `find` gives `end()` for a body that is not an object too, so an array or a number reads as
    // a missing field.
    if (found == body.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::string> nameField(const Json& body, const char* key) {
    auto text = stringField(body, key);
    if (!text) return std::nullopt;
    std::string trimmed = text::trimmed(*text);
    // The limit counts bytes after trimming, not letters: a two-byte UTF-8 letter uses two of the
    // 200.
    if (trimmed.empty() || trimmed.size() > maximumNameLength) return std::nullopt;
    return trimmed;
}

bool hasLineBreakOrControl(const std::string& text) {
    // Read as unsigned: where `char` is signed, UTF-8 bytes from 0x80 up would be negative and
    // count as below 0x20.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

bool nameHasControl(const Json& body, const char* key) {
    // Looks at the text as sent, before any trimming, so a line break at its end counts as well.
    const auto text = stringField(body, key);
    return text && hasLineBreakOrControl(*text);
}

bool validEmail(const std::string& email) {
    const auto at = email.find('@');
    // A check of shape only: a@b passes, while @b and a@ do not.
    return at != std::string::npos && at > 0 && at + 1 < email.size() && email.size() <= 320;
}

bool isBoardMode(const std::string& mode) { return mode == "personal" || mode == "collective"; }

Json inviteJSON(const StoredInvite& invite, const char* targetKey) {
    return {{"id", invite.id},
            {targetKey, invite.workspaceID},
            {"invited_email", invite.invitedEmail},
            {"inviter_user_id", invite.inviterUserID},
            {"status", invite.status},
            {"expires_at", timestamp(invite.expiresAt)},
            {"created_at", timestamp(invite.createdAt)}};
}

Json notificationJSON(const WorkspaceDatabase::Notification& note) {
    Json out = {{"id", note.id},
                {"workspace_id", note.workspaceID},
                {"type", note.type},
                {"payload", Json::parse(note.payload, nullptr, false)},
                {"created_at", timestamp(note.createdAt)}};
    // Unset fields are left out of the object, not written as null.
    if (note.projectID) out["project_id"] = *note.projectID;
    if (note.actorUserID) out["actor_user_id"] = *note.actorUserID;
    if (note.readAt) out["read_at"] = timestamp(*note.readAt);
    return out;
}

// `userID` must be valid UUID text, since the result is dereferenced unchecked. Either letter case
// gives the same person.
std::string personIDOf(const std::string& userID) { return "person." + *recordID(userID); }

std::optional<std::int64_t> sequenceParameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) return std::nullopt;
    const std::string text = request.get_param_value(name);
    // Eighteen digits stay below the 64-bit maximum of about 9.2e18, so `stoll` cannot overflow;
    // signs and spaces are refused, and 0042 reads as 42.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace dovede::devserver
