#pragma once

#include "app/screens/headsup/HeadsUpInspectorPane.hpp"
#include "app/screens/headsup/HeadsUpStores.hpp"
#include "core/models/assumptions/Assumption.hpp"

namespace dovede::app {

class HeadsUpDecisionSection;
class HeadsUpThreadSection;

// The answer to a challenge of the viewer's own assumption: the challenger's reason and
// the thread, then the response: reworked (the work resumes), dropped (it stays stopped), or a comment.
class HeadsUpChallengeInspector : public HeadsUpInspectorPane {
    Q_OBJECT

public:
    HeadsUpChallengeInspector(const HeadsUpStores& stores, Assumption assumption, QWidget* parent = nullptr);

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
