/*
 * Ties one entry in a registry of observers to the lifetime of a movable handle. The handle holds
 * the registry weakly, together with the entry's id. Cancelling, destroying or assigning over it
 * erases the entry, and a moved-from handle has an empty reference, so its own cancel does
 * nothing. If the registry is already gone, the lock fails and there is nothing to erase.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "core/stores/WorkspaceStoreObserver.hpp"

namespace dovede {

class WorkspaceStore;

// Keeps an observer of the workspace store registered while it lives. May outlive the
// store.
class WorkspaceStoreSubscription {
public:
    using Observer = WorkspaceStoreObserver;

    WorkspaceStoreSubscription() = default;
    WorkspaceStoreSubscription(WorkspaceStoreSubscription&&) noexcept = default;
    WorkspaceStoreSubscription& operator=(WorkspaceStoreSubscription&& other) noexcept {
        if (this != &other) {
            // The entry held so far must go before registry_ is overwritten, since afterwards this
            // handle could no longer reach it.
            cancel();
            registry_ = std::move(other.registry_);
            id_ = other.id_;
        }
        return *this;
    }
    WorkspaceStoreSubscription(const WorkspaceStoreSubscription&) = delete;
    WorkspaceStoreSubscription& operator=(const WorkspaceStoreSubscription&) = delete;
    ~WorkspaceStoreSubscription() { cancel(); }

    void cancel() {
        if (auto registry = registry_.lock()) registry->observers.erase(id_);
        registry_.reset();
    }

private:
    friend class WorkspaceStore;
    struct Registry {
        std::map<std::uint64_t, Observer> observers;
        std::uint64_t nextID = 0;
    };
    WorkspaceStoreSubscription(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

}  // namespace dovede
