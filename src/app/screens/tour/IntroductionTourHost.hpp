#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "app/screens/tour/TourStores.hpp"
#include "core/models/introduction/IntroductionCoachOrdinals.hpp"
#include "core/models/introduction/IntroductionCoachStep.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/introduction/ProjectSheetIntent.hpp"
#include "core/models/shell/NavigationSection.hpp"

class QPushButton;
class QWidget;

namespace dovede::app {

class IntroductionProjectNameSheet;
class IntroductionSpotlightOverlay;

// Runs the "Start Here" tour over the window's content: it keeps the coach's step
// counters, picks the step for where the user is (section, task creator, its draft
// title), shows it in the spotlight overlay pointed at the control its target names, and
// does what the step's buttons ask. "Leave the tour" and Escape on the welcome card open
// the sheet that names the user's first project; the close button hides the guide and
// leaves a control to bring it back. Nothing of it is stored: the journey is read from
// the project each time, and a new window starts the counters afresh.
class IntroductionTourHost : public QObject {
    Q_OBJECT

public:
    IntroductionTourHost(TourStores stores, QWidget* content);
    ~IntroductionTourHost() override;

    // Re-reads the journey and the window's position; the host calls it on every change
    // of the store it hears.
    void refresh();
    // The overlay fades and moves on it from its next showing; none: at once.
    void setScheduler(Scheduler* scheduler) { stores_.scheduler = scheduler; }

    IntroductionSpotlightOverlay* overlay() const;
    IntroductionProjectNameSheet* nameSheet() const;
    // Brings a hidden guide back; shown only while the guide is hidden.
    QPushButton* showGuideButton() const { return showGuide_; }
    bool guideHidden() const { return guideHidden_; }
    const IntroductionCoachOrdinals& ordinals() const { return ordinals_; }
    const std::optional<IntroductionCoachStep>& currentStep() const { return step_; }

    // Opens the name sheet with the wording of the intent (one at a time).
    void openNameSheet(ProjectSheetIntent intent);

private:
    void refreshNow();
    void scheduleRefresh();
    void perform(const std::optional<IntroductionCoachAction>& action, const std::optional<IntroductionCoachRun>& run);
    void showOverlay(const IntroductionCoachStep& step, const IntroductionJourneyStage& stage);
    void hideOverlay();
    void placeShowGuide();

    TourStores stores_;
    QPointer<QWidget> content_;
    QPointer<IntroductionSpotlightOverlay> overlay_;
    QPointer<IntroductionProjectNameSheet> sheet_;
    QPushButton* showGuide_;
    IntroductionCoachOrdinals ordinals_;
    std::optional<IntroductionCoachStep> step_;
    std::optional<ProjectID> project_;
    std::optional<bool> creatorOpen_;
    bool guideHidden_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    bool refreshQueued_ = false;
};

}  // namespace dovede::app
