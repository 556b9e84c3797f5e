/*
 * Runs stop and reopen requests and keeps their progress and outcome by control key, apart from
 * the widgets that show them. A request marks its task as running, emits `changed` and hands the
 * store's operation to the TaskScope; the callback lifts the mark, records the outcome and emits
 * `changed`, then `announced`. Marks are kept by task but states by control, so two controls of
 * one task cannot run together.
 */
#include "app/screens/agents/AgentControlStates.hpp"

#include <QPointer>

#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

AgentControlStates::AgentControlStates(AgentsStore& agents, TaskScope& tasks, QObject* parent)
    : QObject(parent), agents_(agents), tasks_(tasks) {}

// An unknown control reads as a default state, and asking adds no entry. The result is a copy that
// later changes do not reach.
AgentControlStates::State AgentControlStates::state(const std::string& control) const {
    const auto found = states_.find(control);
    return found == states_.end() ? State{} : found->second;
}

void AgentControlStates::stop(const std::string& control, const WorkItemID& task, const std::string& attemptID) {
    // Checked here as well as by the button, since an alert can stay open while another control of
    // the task starts.
    if (busy(task) || state(control).finished) return;
    running_.insert(task);
    // An earlier sentence stays while the new stop runs.
    states_[control].running = true;
    Q_EMIT changed(control);
    QPointer<AgentControlStates> alive(this);
    tasks_.start(agents_.stopAgentAttempt(task, attemptID), [alive, control, task](AgentStopOutcome outcome) {
        if (!alive) return;
        // The mark goes before `changed` is emitted, so a row that refreshes on the signal finds
        // the task free.
        alive->running_.erase(task);
        State& state = alive->states_[control];
        state.running = false;
        state.message = std::string(outcome.message());
        state.problem = outcome.isProblem();
        state.finished = std::holds_alternative<AgentStopOutcome::Stopped>(outcome.value);
        Q_EMIT alive->changed(control);
        Q_EMIT alive->announced(QString::fromStdString(*state.message));
    });
}

void AgentControlStates::reopen(const std::string& control, const WorkItemID& task) {
    if (busy(task) || state(control).finished) return;
    running_.insert(task);
    State& current = states_[control];
    current.running = true;
    // Confirming takes the earlier sentence away at once.
    current.message.reset();
    current.problem = false;
    Q_EMIT changed(control);
    QPointer<AgentControlStates> alive(this);
    tasks_.start(agents_.reopenAgentTask(task, current.draft.toStdString()),
                 [alive, control, task](AgentReopenOutcome outcome) {
                     if (!alive) return;
                     alive->running_.erase(task);
                     State& state = alive->states_[control];
                     state.running = false;
                     state.message = std::string(outcome.message());
                     state.problem = outcome.isProblem();
                     state.finished = std::holds_alternative<AgentReopenOutcome::Reopened>(outcome.value);
                     // Only a success clears the draft; after a failure the next alert offers it
                     // again.
                     if (state.finished) state.draft.clear();
                     Q_EMIT alive->changed(control);
                     Q_EMIT alive->announced(QString::fromStdString(*state.message));
                 });
}

QString AgentControlStates::setDraft(const std::string& control, const QString& draft) {
    const QString limited = QString::fromStdString(AgentReopenRequest::limited(draft.toStdString()));
    // Creates the entry if the control has none yet. No `changed` is emitted.
    states_[control].draft = limited;
    return limited;
}

void AgentControlStates::keepOnly(const std::unordered_set<std::string>& shown) {
    for (auto it = states_.begin(); it != states_.end();) {
        // Dropping a running entry would lose its draft and make the control read as idle.
        if (!shown.contains(it->first) && !it->second.running) {
            it = states_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dovede::app
