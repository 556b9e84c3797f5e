/*
 * Splits a token at its dots, decodes the second piece and reads the expiry from the JSON inside.
 * Whatever cannot be read gives no expiry, and expiresSoon counts that as due for renewal.
 */
#include "core/services/auth/AccessTokenExpiry.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "core/support/identity/Base64.hpp"
#include "core/support/types/JsonNumberLength.hpp"

namespace dovede::AccessTokenExpiry {

std::optional<Instant> expiration(std::string_view accessToken) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= accessToken.size()) {
        const std::size_t dot = accessToken.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? accessToken.size() : dot;
        // Empty pieces are dropped, so "a..b" gives two pieces and "a." only one.
        if (end > start) pieces.push_back(accessToken.substr(start, end - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (pieces.size() < 2) return std::nullopt;
    const std::optional<std::string> payload = base64::decodeURL(pieces[1]);
    if (!payload || !JsonNumberLength::isWithinLimit(*payload)) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which the object test below
    // rejects.
    const nlohmann::json claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object()) return std::nullopt;
    const auto exp = claims.find("exp");
    if (exp == claims.end()) return std::nullopt;
    // Beyond a few hundred thousand years an instant no longer fits; such a claim is as
    // unreadable as a missing one.
    constexpr double limitSeconds = 9.0e12;
    if (!exp->is_number()) return std::nullopt;
    const double seconds = exp->get<double>();
    // This range check must come before the integer read below, since it keeps the value well
    // inside 64 bits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > limitSeconds) return std::nullopt;
    if (exp->is_number_integer()) return Instant::fromUnixSeconds(exp->get<std::int64_t>());
    return Instant::fromUnixSeconds(seconds);
}

bool expiresSoon(std::string_view accessToken, double windowSeconds, Instant now) {
    const std::optional<Instant> expiry = expiration(accessToken);
    // With an expiry of 1000 and now at 950, a window of 60 reaches 1010 and gives true; a window
    // of 30 reaches 980 and gives false.
    return !expiry || *expiry <= now.addingSeconds(windowSeconds);
}

}  // namespace dovede::AccessTokenExpiry
