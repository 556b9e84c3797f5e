#include "core/projections/sync/SyncCopy.hpp"

#include "core/projections/text/RelativeAge.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::SyncCopy {

std::optional<std::string> freshnessChip(const SyncFreshnessPhase& phase, Instant now) {
    return std::visit(Overloaded{
                          [&](const SyncFreshnessPhase::UpToDate& upToDate) -> std::optional<std::string> {
                              return "Updated " + relativeAge(upToDate.since, now);
                          },
                          [](const SyncFreshnessPhase::Syncing&) -> std::optional<std::string> {
                              return std::string(syncingLabel);
                          },
                          [](const SyncFreshnessPhase::OfflineRetrying&) -> std::optional<std::string> {
                              return std::string(offlineRetryingLabel);
                          },
                          [](const SyncFreshnessPhase::Idle&) -> std::optional<std::string> { return std::nullopt; },
                      },
                      phase.value);
}

std::string deviceLocalLabel(std::string_view deviceNoun) { return "On this " + std::string(deviceNoun); }

std::string personalBindingLabel(std::string_view deviceNoun) {
    return "Personal \u00b7 this " + std::string(deviceNoun);
}

}  // namespace dovede::SyncCopy
