#pragma once

#include <functional>
#include <memory>

#include "GalleryScene.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "support/FakeAgentConnectionsClient.hpp"

namespace dovede::app {
class MainWindow;
class MainWorkspaceView;
}  // namespace dovede::app

namespace dovede::gallery {

// The agents' and the connections' scenes: Ann's shared "Launch" project, where two agents
// work, over a server client whose answers each scene scripts.

using Answerable = testing::FakeAgentConnectionsClient;

inline const ProjectID galleryProject("project.launch");
inline const UUID annUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01");
inline const UUID launchWorkspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b01");
inline const UUID launchProject = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b02");
inline const AgentExecutor codex{"agent.codex", "Codex", std::string("codex")};
inline const AgentExecutor claude{"agent.claude", "Claude", std::string("claude")};

// A task of the launch project as it was made at `at`.
WorkItem agentTask(const char* id, const char* title, WorkStatus status, Instant at);

// The window of Ann's shared "Launch" project with agent reporting, over scripted server
// answers.
class AgentWindow {
public:
    // `configure` changes the store's starting state; without `acquired` the board's
    // reports of the shared project have not been read yet.
    AgentWindow(Instant now, bool shared, std::function<void(Answerable&)> script = {},
                std::function<void(WorkspaceStore::Configuration&)> configure = {}, bool acquired = true);
    ~AgentWindow();

    WorkspaceStore& store() { return *store_; }
    Answerable& client() { return *client_; }
    app::MainWindow& window() { return *window_; }
    app::MainWorkspaceView* main();
    void rest();
    void advance(double seconds);

private:
    SceneRuntime runtime_;
    std::shared_ptr<Answerable> client_;
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<app::MainWindow> window_;
};

}  // namespace dovede::gallery
