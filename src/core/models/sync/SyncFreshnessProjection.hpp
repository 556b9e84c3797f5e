#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// How fresh shared sync is, with the sentence to show.
struct SyncFreshnessProjection {
    struct UpToDate {
        Instant since;
        friend bool operator==(const UpToDate&, const UpToDate&) = default;
    };
    struct OfflineRetrying {
        std::string message;
        friend bool operator==(const OfflineRetrying&, const OfflineRetrying&) = default;
    };
    struct AuthorizationRejected {
        std::string message;
        friend bool operator==(const AuthorizationRejected&, const AuthorizationRejected&) = default;
    };
    struct Idle {
        std::optional<std::string> reason;
        friend bool operator==(const Idle&, const Idle&) = default;
    };

    std::variant<UpToDate, OfflineRetrying, AuthorizationRejected, Idle> value = Idle{};

    SyncFreshnessProjection() = default;
    template <typename Case>
        requires(!std::is_same_v<std::remove_cvref_t<Case>, SyncFreshnessProjection> &&
                 !std::is_same_v<std::remove_cvref_t<Case>, SyncFreshnessPhase>)
    SyncFreshnessProjection(Case&& state) : value(std::forward<Case>(state)) {}
    // The freshness of a phase: an offline phase tells a refused sign-in apart from an
    // unreachable server; syncing reads as idle, with the reason of the last skip.
    SyncFreshnessProjection(const SyncFreshnessPhase& phase, const WorkspaceSyncStatus& status);

    friend bool operator==(const SyncFreshnessProjection&, const SyncFreshnessProjection&) = default;
};

}  // namespace dovede
