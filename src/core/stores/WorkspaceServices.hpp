#pragma once

namespace dovede {

class AccountDataFolder;
class SignedInAccount;
class WorkspaceClock;
class WorkspaceStore;

// The kernel's services as the shell, the tools and the tests hold them: the signed-in
// account (its session, scope, listing and server clients), the account's data folder
// (repository, catalog, caches and the active project's session) and the store's clock.
// They live as long as the store. A feature store never holds this: it is handed the
// services it uses when it is made (FeatureStoreAssembly.cpp).
struct WorkspaceServices {
    SignedInAccount& account;
    AccountDataFolder& folder;
    const WorkspaceClock& clock;
};

WorkspaceServices servicesOf(WorkspaceStore& store);

}  // namespace dovede
