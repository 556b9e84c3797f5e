#pragma once

#include "app/views/headsup/HeadsUpInspectorPane.hpp"
#include "core/models/Assumption.hpp"

class QLabel;

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class HeadsUpDecisionSection;
class HeadsUpThreadSection;

// "Does this still hold?" about one assumption: who raised it, the tasks that depend on
// it, its thread, and the decision. Holds confirms it, doesn't-hold challenges it hard, and a comment
// goes on its thread; the typed text is emptied once the store took the call.
class HeadsUpAssumptionInspector : public HeadsUpInspectorPane {
    Q_OBJECT

public:
    HeadsUpAssumptionInspector(WorkspaceStore& store, Assumption assumption, QWidget* parent = nullptr);

    void refresh() override;
    void setReason(const QString& reason) override;
    HeadsUpDecisionSection* decision() const { return decision_; }
    HeadsUpThreadSection* thread() const { return thread_; }

private:

    WorkspaceStore& store_;
    Assumption assumption_;
    HeadsUpThreadSection* thread_;
    HeadsUpDecisionSection* decision_;
};

}  // namespace dovede::app
