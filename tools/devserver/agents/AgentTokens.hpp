#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/support/identity/Sha256.hpp"

// What the consent decision, the authorization endpoints and the MCP endpoint share about
// an agent connection's credentials. Codes and tokens are stored only as their digests,
// each kind under a prefix of its own so one can never be presented as another.
namespace dovede::devserver::AgentTokens {

inline constexpr const char* connectionKind = "agent-connection";
inline constexpr const char* accessTokenKind = "agent-access-token";
inline constexpr const char* refreshTokenKind = "agent-refresh-token";
inline constexpr const char* codeKind = "agent-authorization-code";
inline constexpr const char* authorizationKind = "agent-authorization";
inline constexpr const char* clientKind = "agent-oauth-client";

inline constexpr std::int64_t codeLifetimeSeconds = 5 * 60;
inline constexpr std::int64_t authorizationLifetimeSeconds = 10 * 60;
inline constexpr std::int64_t accessTokenLifetimeSeconds = 60 * 60;
inline constexpr std::int64_t inactivityDays = 30;
inline constexpr std::int64_t refreshLifetimeSeconds = inactivityDays * 24 * 60 * 60;
// Registration needs no account, so what it keeps is bounded: an app registration that
// starts no authorization within a day is forgotten, and one source address holds at most
// this many such registrations at a time.
inline constexpr std::int64_t unusedRegistrationLifetimeSeconds = 24 * 60 * 60;
inline constexpr std::size_t maximumUnusedRegistrationsPerAddress = 20;

inline std::string accessDigest(const std::string& token) { return sha256::hexDigest("agent-token\n" + token); }
inline std::string refreshDigest(const std::string& token) { return sha256::hexDigest("agent-refresh\n" + token); }
inline std::string codeDigest(const std::string& code) { return sha256::hexDigest("agent-code\n" + code); }

}  // namespace dovede::devserver::AgentTokens
