#pragma once

#include "core/stores/WorkspaceStoreFieldSet.hpp"

namespace dovede {

// What every feature store tells the kernel about itself, so that the kernel runs each
// feature's part of its own moments from one list (FeatureStoreAssembly.cpp) instead of
// calling each store by hand: the observed fields it writes, and what it does when the
// account is forgotten, when the active project changes, when another board is installed,
// after the snapshot changed on either road (a local dispatch or a shared apply), and when
// the workspace listing is written.
//
// Every hook runs inside the kernel's transaction of the operation that caused it, so what
// it writes is told with that operation. A hook that has nothing to do is left as it is.
class FeatureStore {
public:
    virtual ~FeatureStore() = default;

    // The observed fields this store writes; a view that holds the store repaints on them.
    virtual WorkspaceStoreFieldSet ownFields() const = 0;

    // The previous account is forgotten (another account signs in, or the user signs out).
    virtual void onAccountReset() {}
    // The active project changed.
    virtual void onProjectSwitch() {}
    // Another board was installed for the active project (a load, a switch, a new project):
    // what belonged to the board before is forgotten.
    virtual void onBoardInstalled() {}
    // The snapshot changed: what the store holds is kept valid against the new board.
    virtual void afterSnapshotChange() {}
    // The account's workspace listing was written, changed or not: what the store keeps
    // beside it is held against the listing as it now stands.
    virtual void onWorkspacesListed() {}

protected:
    FeatureStore() = default;
    FeatureStore(const FeatureStore&) = default;
    FeatureStore& operator=(const FeatureStore&) = default;
};

}  // namespace dovede
