/*
 * Builds a session from the account server's answer, with requireSession turning the absence
 * reported by session into an error.
 */
#include "core/models/auth/AuthResponse.hpp"

namespace dovede {

std::optional<AuthSession> AuthResponse::session() const {
    // One token alone is not enough: an access token without a refresh token gives no session.
    if (!accessToken || !refreshToken) return std::nullopt;
    return AuthSession{user, AuthTokens{*accessToken, *refreshToken}};
}

std::expected<AuthSession, AuthError> AuthResponse::requireSession() const {
    if (auto made = session()) return *made;
    return std::unexpected(AuthError{AuthError::InvalidResponse{}});
}

}  // namespace dovede
