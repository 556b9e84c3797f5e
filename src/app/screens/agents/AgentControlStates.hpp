#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {
class AgentsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// The state of the stop and reopen controls, kept by control (the task and its attempt, or
// the task and its completion) for every place that shows one: the detail column and the
// expanded sheet show the same control with the same state. One stop or reopen runs per
// task at a time. An operation runs in the store's tasks, so it ends even when the surface
// has gone; its answer then changes nothing on screen.
class AgentControlStates : public QObject {
    Q_OBJECT

public:
    struct State {
        bool running = false;
        // The last outcome's sentence, and whether it tells of a problem.
        std::optional<std::string> message;
        bool problem = false;
        // The operation succeeded: the control offers nothing more.
        bool finished = false;
        // The reopen note typed so far, kept across tries until a reopen succeeds.
        QString draft;
    };

    AgentControlStates(AgentsStore& agents, TaskScope& tasks, QObject* parent = nullptr);

    State state(const std::string& control) const;
    // A stop or reopen of the task runs now.
    bool busy(const WorkItemID& task) const { return running_.contains(task); }

    void stop(const std::string& control, const WorkItemID& task, const std::string& attemptID);
    void reopen(const std::string& control, const WorkItemID& task);
    // Keeps the draft cut to the reopen note's limit; answers the text kept.
    QString setDraft(const std::string& control, const QString& draft);
    // Forgets the controls no place shows any more, except those still running.
    void keepOnly(const std::unordered_set<std::string>& shown);

Q_SIGNALS:
    void changed(const std::string& control);
    // The outcome's sentence, once, for the reader.
    void announced(const QString& sentence);

private:
    AgentsStore& agents_;
    TaskScope& tasks_;
    std::unordered_map<std::string, State> states_;
    std::unordered_set<WorkItemID> running_;
};

}  // namespace dovede::app
