#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/support/time/Instant.hpp"

// ISO 8601 texts of instants, as the stored documents and the servers use them.
namespace dovede::iso8601 {

// "2026-05-22T12:00:00Z": UTC, whole seconds (any fraction is cut).
std::string format(Instant instant);

// The internet date-time form: date, "T", time, then "Z" or an offset "+01:00"/"+0100".
// With `allowFraction` a fraction of a second after the seconds is accepted.
std::optional<Instant> parseInternetDateTime(std::string_view text, bool allowFraction);

// The lenient reader of the account client: the internet form with or without a
// fraction, then "yyyy-MM-dd'T'HH:mm:ss.SSSSSS" and "yyyy-MM-dd'T'HH:mm:ss" in the
// given offset (the device's zone on the original platform).
std::optional<Instant> parseLenient(std::string_view text, int localOffsetSeconds);

}  // namespace dovede::iso8601
