/*
 * Gathers what an account's data folder holds into one AccountDataRead, returned whole or not at
 * all. The catalog comes first, since it tells which bindings are stale and which project is
 * active. The bindings that remain then decide whether the active project is shared, and so
 * whether its history is replayed here. Any step that fails ends the read with that step's
 * sentence.
 */
#include "core/stores/account/AccountDataRead.hpp"

#include <algorithm>
#include <unordered_set>

namespace dovede {

std::expected<AccountDataRead, std::string> readAccountData(const WorkspaceRuntimePaths& paths,
                                                            std::shared_ptr<const WorkspaceClock> clock,
                                                            std::shared_ptr<WorkspaceIDGenerating> ids) {
    AccountDataRead read;
    read.repository = std::make_shared<WorkspaceProjectRepository>(paths, nullptr, clock, ids);
    auto catalog = read.repository->loadCatalog();
    if (!catalog) return std::unexpected(catalog.error().errorDescription());
    read.catalog = std::move(*catalog);

    read.cacheStore = std::make_shared<SharedWorkspaceCacheStore>(paths.sharedWorkspaceCacheURL());
    auto envelope = read.cacheStore->load();
    if (!envelope) return std::unexpected(envelope.error().errorDescription());

    // Introduction projects are local sandboxes: a binding that points at one is stale.
    std::unordered_set<ProjectID> introductionIDs;
    for (const auto& project : read.catalog.projects) {
        if (project.introductionVersion) introductionIDs.insert(project.id);
    }
    for (const auto& binding : envelope->bindings) {
        if (!introductionIDs.contains(binding.localProjectID)) read.bindings.push_back(binding);
    }
    // With bindings for A and B, where B is an introduction project, only A is kept, the lists
    // differ and the file is rewritten. When nothing was dropped, the file is not written. The
    // loaded envelope is reused, so its other contents survive the save.
    if (read.bindings != envelope->bindings) {
        envelope->bindings = read.bindings;
        if (auto saved = read.cacheStore->save(*envelope); !saved) return std::unexpected(saved.error().errorDescription());
    }

    // Even a shared active project needs a folder for its local attachment commands. Its
    // history is read through the dispatcher that will write it.
    const ProjectID& activeID = read.catalog.activeProjectID;
    // The clock and identifier source are moved only here, after the repository has taken its
    // copies.
    auto opened = WorkspaceProjectSession::open(*read.repository, activeID, std::move(clock), std::move(ids));
    if (!opened) return std::unexpected(opened.error());
    read.activeSession = std::move(*opened);
    read.activeIsShared = std::any_of(read.bindings.begin(), read.bindings.end(),
                                      [&](const SharedWorkspaceProjectBinding& binding) {
                                          return binding.localProjectID == activeID;
                                      });
    if (!read.activeIsShared) {
        auto replayed = read.activeSession.loadSnapshot();
        if (!replayed) return std::unexpected(replayed.error());
        read.snapshot = std::move(*replayed);
    }
    return read;
}

}  // namespace dovede
