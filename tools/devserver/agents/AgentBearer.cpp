/*
 * Resolves a bearer header by following stored records: the token's digest finds the token
 * document, its connection_id finds the connection, and the connection's owner_user_id finds the
 * account. A link that is missing or is not a JSON object ends the walk with an empty result.
 * Nothing is written on the way.
 */
#include "devserver/agents/AgentBearer.hpp"

#include <nlohmann/json.hpp>

#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/agents/AgentTokens.hpp"

namespace dovede::devserver::AgentBearer {

using Json = nlohmann::json;

std::optional<Holder> holder(WorkspaceAreaContext& shared, std::string_view authorization) {
    constexpr std::string_view prefix = "Bearer ";
    if (!authorization.starts_with(prefix) || authorization.size() == prefix.size()) return std::nullopt;
    const auto stored =
        shared.db.document(AgentTokens::accessTokenKind,
                           AgentTokens::accessDigest(std::string(authorization.substr(prefix.size()))));
    // With exceptions turned off, malformed text parses to a discarded value that is not an
    // object, so it leaves by the same exit as a missing document.
    const Json token = stored ? Json::parse(*stored, nullptr, false) : Json();
    if (!token.is_object()) return std::nullopt;
    const Json expiresAt = token.value("expires_at", Json());
    if (expiresAt.is_number_integer() && shared.now() >= expiresAt.get<std::int64_t>()) return std::nullopt;
    auto connectionText = shared.db.document(AgentTokens::connectionKind, token.value("connection_id", ""));
    const Json connection = connectionText ? Json::parse(*connectionText, nullptr, false) : Json();
    if (!connection.is_object()) return std::nullopt;
    // A renewal, a reconnection or a sign-out for safety ends the earlier tokens, and a
    // connection that must be made again takes none.
    const std::string status = connection.value("status", "");
    const Json deadline = connection.value("refresh_deadline", Json());
    // Both generations default to 0, so the tokens of a connection never renewed match. Once an
    // approval raises the connection to 1, a token still at 0 is refused.
    if ((status != "connected" && status != "awaiting_verification") ||
        token.value("generation", 0) != connection.value("token_generation", 0) ||
        (deadline.is_number_integer() && shared.now() >= deadline.get<std::int64_t>())) {
        return std::nullopt;
    }
    auto owner = shared.context.accounts.userByID(connection.value("owner_user_id", ""));
    if (!owner) return std::nullopt;
    return Holder{std::move(*connectionText), std::move(*owner)};
}

}  // namespace dovede::devserver::AgentBearer
