#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/time/Instant.hpp"

// The words of shared-project freshness: ages, the chip's labels, and how a project is
// kept. Labels that name this computer take the device noun from their caller.
namespace dovede::SyncCopy {

inline constexpr std::string_view syncingLabel = "Syncing\u2026";
inline constexpr std::string_view offlineRetryingLabel = "Offline \u2014 retrying";
inline constexpr std::string_view retryActionLabel = "Retry";
inline constexpr std::string_view syncErrorAccessibilityHint = "Sync failed. Double-tap to retry.";
inline constexpr std::string_view sharedBindingLabel = "Shared";

// "Updated …", "Syncing…", "Offline — retrying", or none while idle.
std::optional<std::string> freshnessChip(const SyncFreshnessPhase& phase, Instant now);
// "On this computer".
std::string deviceLocalLabel(std::string_view deviceNoun);
// "Personal · this computer".
std::string personalBindingLabel(std::string_view deviceNoun);
// A write the server found invalid: a refusal, with the server's reason when it gave one
// (at most `refusalReasonLimit` characters of it, isolated), and what to do about it.
// Sending the same change again would only be refused again.
inline constexpr std::size_t refusalReasonLimit = IsolatedText::reasonLength;
std::string serverRefusedWrite(std::string_view serverMessage);

}  // namespace dovede::SyncCopy
