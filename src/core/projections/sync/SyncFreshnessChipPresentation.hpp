#pragma once

#include <optional>

#include "core/models/sync/SyncFreshnessChipLook.hpp"
#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/shell/ThemeColor.hpp"
#include "core/support/time/Instant.hpp"

// The freshness chip over the store's sync status.
namespace dovede::SyncFreshnessChipPresentation {

// The tone of a phase: positive when up to date, info while syncing, critical while
// offline, faint ink when idle.
ThemeColor tone(const SyncFreshnessPhase& phase);
// None while idle: the chip then shows nothing and takes no space.
std::optional<SyncFreshnessChipLook> look(const SyncFreshnessPhase& phase, Instant now);

}  // namespace dovede::SyncFreshnessChipPresentation
