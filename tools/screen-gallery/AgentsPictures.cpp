// The Agents surface: its lanes, the stale banner, a task's detail (one with a page-long
// title too), the stop alert and the expanded sheet, the board before it is ready, and a
// card per state its owner meets.

#include "ScreenPictures.hpp"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <string>

#include "AgentWindow.hpp"
#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/agents/AgentTaskSheet.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/Person.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede::gallery {

namespace {

using E = WorkspaceEvent;

// The events that put the owner's tasks in their states, in order, from `start`.
class OwnerStateEvents {
public:
    explicit OwnerStateEvents(Instant start) : start_(start) {}

    void created(const std::string& id, const char* title, WorkStatus status) {
        const auto eventID = next();
        events_.push_back(E::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start_,
                                             agentTask(id.c_str(), title, status, start_)});
    }
    void change(const std::string& id, AgentTaskChange changed, std::int64_t seconds) {
        const auto eventID = next();
        events_.push_back(E::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                              start_.addingSeconds(static_cast<double>(seconds)), WorkItemID(id),
                                              std::move(changed)});
    }
    // Starts an attempt on a new task and answers the attempt's id.
    std::string running(const std::string& id, const char* title, const AgentExecutor& agent,
                        std::optional<std::string> activity) {
        created(id, title, WorkStatus::inMotion);
        change(id, AgentTaskChange::enrolled(agent), 30);
        const std::string attemptID = "5b0c3d1e-0000-4000-8000-0000000b00" + std::to_string(10 + ++attempt_);
        change(id, AgentTaskChange::attemptStarted(attemptID, agent), 60);
        if (activity) change(id, AgentTaskChange::activityChanged(*activity), 600);
        return attemptID;
    }
    void moved(const std::string& id, WorkStatus status, std::int64_t seconds) {
        const auto eventID = next();
        events_.push_back(E::ItemMoved{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                       start_.addingSeconds(static_cast<double>(seconds)), WorkItemID(id), status});
    }
    void person(const char* id, const char* name) {
        const auto eventID = next();
        events_.push_back(E::PersonUpserted{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start_,
                                            Person{PersonID(id), name, "", std::nullopt}});
    }
    // A blocker waiting on `owner`, as recording one writes it, and the move to Blocked.
    void blocked(const std::string& id, const char* title, BlockerKind kind, const char* reason, const char* owner,
                 std::int64_t seconds) {
        const auto eventID = next();
        const Instant at = start_.addingSeconds(static_cast<double>(seconds));
        Blocker blocker;
        blocker.kind = kind;
        blocker.reason = reason;
        blocker.ownerID = PersonID(owner);
        blocker.title = title;
        blocker.episodeID = BlockerEpisodeID("blocker-episode." + eventID);
        blocker.waitingSince = at;
        blocker.episodeOpenedAt = at;
        blocker.lifecycleSchemaVersion = 2;
        events_.push_back(E::BlockerUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), at,
                                            WorkItemID(id), std::move(blocker)});
        moved(id, WorkStatus::blocked, seconds);
    }
    WorkspaceSnapshot replay() const { return WorkspaceReducer::replay(events_); }

private:
    std::string next() { return "owner." + std::to_string(++n_); }

    Instant start_;
    int n_ = 0;
    int attempt_ = 0;
    std::vector<E> events_;
};

// One card per state its owner can find an agent's task in: a question waiting on its
// owner, a blocked task, each activity an agent reports, an attempt just started, queued
// and idle work, a failed and a stopped attempt, work no agent has claimed, a finished
// task and one reopened after it was done. Each comes from the events that put a task
// there: blockers as the app records them, a reopen as the server records it.
WorkspaceSnapshot ownerStatesSnapshot(Instant start, const char* annName = "Ann", const char* boName = "Bo") {
    OwnerStateEvents events(start);
    events.person("person.ann", annName);
    events.person("person.bo", boName);
    // The agent asked its owner, Ann, who is the one looking at the board.
    events.running("owner.needs-you", "Choose the search index region", claude, "waiting");
    events.blocked("owner.needs-you", "Choose the search index region", BlockerKind::decision,
                   "Should the index live in Frankfurt or Dublin?", "person.ann", 900);
    // Held up by someone else: blocked, with the reason the blocker gives.
    events.running("owner.blocked", "Migrate the billing exports", codex, "working");
    events.blocked("owner.blocked", "Migrate the billing exports", BlockerKind::dependency,
                   "Waiting on the finance team's export schema.", "person.bo", 1200);
    events.running("owner.working", "Refactor the billing webhooks", claude, "working");
    events.running("owner.testing", "Run the checkout suite on staging", codex, "testing");
    events.running("owner.deploying", "Ship the docs site", codex, "deploying");
    events.running("owner.planning", "Plan the search index migration", claude, "planning");
    events.running("owner.waiting", "Rotate the API keys", codex, "waiting");
    events.running("owner.reviewing", "Tidy the style guide", claude, "reviewing");
    events.running("owner.started", "Compress the marketing images", codex, std::nullopt);
    const std::string failed = events.running("owner.failed", "Upgrade the database driver", codex, std::nullopt);
    events.change("owner.failed",
                  AgentTaskChange::attemptFinished(failed, AgentAttemptOutcome::failed,
                                                   std::string("The driver's tests fail on the old server.")),
                  1200);
    const std::string cancelled = events.running("owner.cancelled", "Translate the help pages", claude, std::nullopt);
    events.change("owner.cancelled",
                  AgentTaskChange::attemptFinished(cancelled, AgentAttemptOutcome::cancelled,
                                                   std::string("Stopped by Ann.")),
                  1500);
    events.created("owner.queued", "Draft the quarterly update", WorkStatus::backlog);
    events.change("owner.queued", AgentTaskChange::enrolled(claude), 30);
    events.created("owner.idle", "Sort the support backlog", WorkStatus::inMotion);
    events.change("owner.idle", AgentTaskChange::enrolled(codex), 30);
    events.created("owner.available", "Write the onboarding checklist", WorkStatus::backlog);
    events.change("owner.available",
                  AgentTaskChange::enrolled(claude, AgentUnclaimed::from(AgentUnclaimed::How::agentCreated)), 30);
    events.created("owner.done", "Audit the onboarding emails", WorkStatus::complete);
    events.change("owner.done", AgentTaskChange::enrolled(claude), 30);
    events.change("owner.done", AgentTaskChange::completionChanged(true, std::string("Rewrote four emails.")), 2400);
    // Done, then reopened by its owner with a note; no attempt has picked it up since.
    const std::string shots = events.running("owner.reopened", "Refresh the pricing screenshots", codex, std::nullopt);
    events.change("owner.reopened",
                  AgentTaskChange::attemptFinished(shots, AgentAttemptOutcome::succeeded,
                                                   std::string("Took the shots in light mode.")),
                  900);
    events.change("owner.reopened", AgentTaskChange::completionChanged(true, std::string("Took the shots in light mode.")),
                  900);
    events.moved("owner.reopened", WorkStatus::complete, 900);
    events.change("owner.reopened",
                  AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt,
                                                     AgentReopenNote::from("The dark mode shots are missing.")),
                  2700);
    events.moved("owner.reopened", WorkStatus::inMotion, 2700);
    return events.replay();
}

bool saveAgentsSurface(const QDir& folder, Instant now) {
    AgentWindow shown(now, true);
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now.addingSeconds(-2 * 3600)});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.rest();
    bool written = takePicture(folder, "agents-board-stale", shown.window());
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.rest();
    written = takePicture(folder, "agents-board-lanes", shown.window()) && written;
    shown.store().agents().selectAgentTask(WorkItemID("work.tests"));
    shown.rest();
    written = takePicture(folder, "agents-detail", shown.window()) && written;
    auto* board = shown.window().findChild<app::AgentTaskBoardView*>();
    if (board == nullptr) return false;
    board->expand(WorkItemID("work.tests"));
    shown.rest();
    if (auto* sheet = board->sheet()) {
        written = takePictureOver(folder, "agents-expanded-sheet", shown.window(), *sheet) && written;
        sheet->close();
        shown.rest();
    }
    // Hours later, the running attempt's agent has gone quiet: its owner may stop it.
    shown.advance(8 * 3600);
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now.addingSeconds(8 * 3600)});
    shown.rest();
    if (auto* stop = board->findChild<QPushButton*>("stopButton")) {
        written = takePicture(folder, "agents-detail-stale", shown.window()) && written;
        stop->click();
        shown.rest();
        for (QWidget* widget : shown.window().findChildren<QDialog*>("stopAlert")) {
            if (widget->isVisible()) {
                written = takePictureOver(folder, "agents-stop-alert", shown.window(), *widget) && written;
                static_cast<QDialog*>(widget)->reject();
            }
        }
        shown.rest();
    }
    return written;
}

// The board before it is ready: its reports still loading, agents off for the project,
// a project newer than this app, and a project the person no longer belongs to.
bool saveBoardStates(const QDir& folder, Instant now) {
    const struct {
        const char* name;
        std::int64_t contractVersion;
        bool acquired;
        bool member;
    } states[] = {
        {"agents-board-loading", 5, false, true},
        {"agents-board-unavailable", 3, true, true},
        {"agents-board-update-required", 6, true, true},
        {"agents-board-no-access", 5, true, false},
    };
    bool written = true;
    for (const auto& state : states) {
        AgentWindow shown(
            now, true, {},
            [&state](WorkspaceStore::Configuration& configuration) {
                configuration.sharedProjectBindings.front().eventContractVersion = state.contractVersion;
                if (!state.member) {
                    auto& workspace = configuration.sharedWorkspaces.front();
                    workspace.ownerUserID = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a09");
                    workspace.members.clear();
                }
            },
            state.acquired);
        shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
        shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
        shown.rest();
        written = takePicture(folder, state.name, shown.window()) && written;
    }
    return written;
}

bool saveOwnerStates(const QDir& folder, Instant now) {
    AgentWindow shown(now, true, {}, [now](WorkspaceStore::Configuration& configuration) {
        configuration.snapshot = ownerStatesSnapshot(now.addingSeconds(-3600));
    });
    shown.window().resize(1280, 1800);
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.rest();
    bool written = takePicture(folder, "agents-owner-states", shown.window());

    // The owner reopens a done task: the question with its note field.
    AgentWindow reopening(now, true, {}, [now](WorkspaceStore::Configuration& configuration) {
        configuration.snapshot = ownerStatesSnapshot(now.addingSeconds(-3600));
    });
    reopening.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    reopening.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    reopening.store().agents().selectAgentTask(WorkItemID("owner.done"));
    reopening.rest();
    auto* reopen = reopening.window().findChild<QPushButton*>("reopenButton");
    if (reopen == nullptr) {
        QTextStream(stderr) << "The done task offers no reopen\n";
        return false;
    }
    reopen->click();
    reopening.rest();
    for (QWidget* widget : reopening.window().findChildren<QDialog*>("reopenAlert")) {
        if (widget->isVisible()) {
            if (auto* note = widget->findChild<QLineEdit*>("reopenNote")) note->setText("The dark mode shots are missing.");
            reopening.rest();
            written = takePictureOver(folder, "agents-reopen-alert", reopening.window(), *widget) && written;
            static_cast<QDialog*>(widget)->reject();
        }
    }
    return written;
}

// A task titled with one line of 250,000 bytes, selected: its card and the detail's
// heading show the start, the detail the whole under it once asked.
bool saveLongTitle(const QDir& folder, Instant now) {
    AgentWindow shown(now, true, {}, [](WorkspaceStore::Configuration& configuration) {
        std::string title;
        while (title.size() < 250'000) title += "Run the checkout suite on staging with every payment provider ";
        configuration.snapshot.workItems.at(WorkItemID("work.tests")).title = title;
    });
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.store().agents().selectAgentTask(WorkItemID("work.tests"));
    shown.rest();
    if (auto* show = shown.window().findChild<QPushButton*>("detailTitleWholeButton")) show->click();
    shown.rest();
    return takePicture(folder, "agents-detail-long-title", shown.window());
}

// Two members of one name: the task blocked on the teammate, selected, names her with her
// address in its "Waiting on" line.
bool saveNamesakes(const QDir& folder, Instant now) {
    const UUID boUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a0b");
    AgentWindow shown(now, true, {}, [now, boUser](WorkspaceStore::Configuration& configuration) {
        configuration.snapshot = ownerStatesSnapshot(now.addingSeconds(-3600), "Ann Rivera", "Ann Rivera");
        auto& members = configuration.sharedWorkspaces.front().members;
        for (auto& member : members) member.displayName = std::string("Ann Rivera");
        members.push_back(SharedWorkspaceMember{boUser, boUser, "bo.stone@example.com", std::string("Ann Rivera"),
                                                SharedWorkspaceRole::member, PersonID("person.bo"), now});
    });
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.store().agents().selectAgentTask(WorkItemID("owner.blocked"));
    shown.rest();
    return takePicture(folder, "agents-detail-told-apart", shown.window());
}

}  // namespace

bool saveAgents(const QDir& folder) {
    bool written = saveAgentsSurface(folder, pictureTime);
    written = saveBoardStates(folder, pictureTime) && written;
    written = saveLongTitle(folder, pictureTime) && written;
    written = saveNamesakes(folder, pictureTime) && written;
    return saveOwnerStates(folder, pictureTime) && written;
}

}  // namespace dovede::gallery
