#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/stores/WorkspaceStoreField.hpp"

namespace dovede {

class WorkspaceStore;
struct Instant;
struct WorkspaceProject;
struct WorkspaceSnapshot;

// What a feature store may do to the kernel beyond what every screen may: tell a change of
// its own observed fields, count a change of unobserved state that readers depend on, read
// the store's clock and the published project list, change the snapshot in place for an
// apply that checked what it reduces, route a card's move through the dispatch road, and
// run the kernel's after-change moments. Everything else a feature store reads or asks for
// goes through the store's public face and the sibling stores it names. The kernel makes
// one and hands it to every feature store it assembles; nobody else can make one.
class WorkspaceKernelPort {
public:
    WorkspaceKernelPort(const WorkspaceKernelPort&) = delete;
    WorkspaceKernelPort& operator=(const WorkspaceKernelPort&) = delete;

    // --- Telling changes

    // One observed field changed; observers hear of it now, or with the transaction.
    void notify(WorkspaceStoreField field);
    // The write rule: an equal value is stored silently, a different one notifies.
    template <typename T>
    void write(WorkspaceStoreField field, T& storage, T value) {
        if (storage == value) {
            storage = std::move(value);
            return;
        }
        storage = std::move(value);
        notify(field);
    }
    // State nobody observes but readers depend on changed (the store's revision moves).
    void countStateChange();

    // --- Reading

    // The store's clock, and what reads it.
    Instant now() const;
    std::function<Instant()> clock() const;
    // The account's projects as published, most recent first.
    const std::vector<WorkspaceProject>& projects() const;
    // A handle that answers the store while it lives and nothing from the moment its
    // destruction begins; it owns nothing, so work that keeps it never keeps the store alive.
    std::weak_ptr<WorkspaceStore> lifetimeHandle();

    // --- The account's scope

    std::uint64_t accountScopeGeneration() const;
    // Shared work started under an older generation drops its result from now on.
    void raiseAccountScope();
    // Raises the generation and forgets the Agents board's presentation of the old scope,
    // for a store below the Agents board that resets the scope.
    void resetAccountScope();

    // --- Changing the board

    // The snapshot itself, for an apply that reduces events into it after checking them,
    // so that a long board is not copied per event. The caller notifies `snapshot`.
    WorkspaceSnapshot& snapshotInPlace();
    // Sends a task's move to the lane on the dispatch road, which judges every refusal
    // once; false when nothing moved.
    bool routeLaneChange(const WorkItemID& itemID, WorkLane lane);

    // --- The kernel's moments, run over every feature store

    void runAfterSnapshotChange();
    void runBoardInstalled();
    void runAccountReset();

private:
    friend class WorkspaceStore;
    explicit WorkspaceKernelPort(WorkspaceStore& store) : store_(store) {}

    WorkspaceStore& store_;
};

}  // namespace dovede
