#pragma once

#include "app/screens/headsup/HeadsUpInspectorPane.hpp"
#include "app/screens/headsup/HeadsUpStores.hpp"
#include "core/models/assumptions/Assumption.hpp"

class QLabel;

namespace dovede::app {

class HeadsUpDecisionSection;
class HeadsUpThreadSection;

// Asks the viewer to decide one assumption, with what they need beside the buttons: who
// raised it, the tasks that wait on it and its thread. The typed reason goes with the
// decision or as a comment, and stays in the field when the store refuses the call, so
// nothing typed is lost.
class HeadsUpAssumptionInspector : public HeadsUpInspectorPane {
    Q_OBJECT

public:
    HeadsUpAssumptionInspector(const HeadsUpStores& stores, Assumption assumption, QWidget* parent = nullptr);

    void refresh() override;
    void setReason(const QString& reason) override;
    HeadsUpDecisionSection* decision() const { return decision_; }
    HeadsUpThreadSection* thread() const { return thread_; }

private:
    HeadsUpStores stores_;
    Assumption assumption_;
    HeadsUpThreadSection* thread_;
    HeadsUpDecisionSection* decision_;
};

}  // namespace dovede::app
