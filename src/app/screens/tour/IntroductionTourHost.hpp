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
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QPushButton;
class QWidget;

namespace dovede::app {

class IntroductionProjectNameSheet;
class IntroductionSpotlightOverlay;

// Runs the "Start Here" tour over the window's content: it keeps the coach's step
// counters, picks the step for where the user is (section, task creator, its draft
// title), shows it in the spotlight overlay pointed at the control its target names, and
// does what the step's buttons ask. "Leave the tour" and Escape on the welcome card open
// the sheet that names the user's first project; the coach stays away while that sheet
// or the unblocking question is open, so one question is asked at a time. The close
// button hides the guide and
// leaves a control to bring it back. Nothing of it is kept on disk: the journey is read
// from the project each time; the step counters and the step shown are the introduction
// store's, in memory, and a new window starts the counters afresh.
class IntroductionTourHost : public QObject {
    Q_OBJECT

public:
    IntroductionTourHost(const TourStores& stores, QWidget* content);
    ~IntroductionTourHost() override;

    // Re-reads the journey and the window's position; the host calls it on every change
    // of the store it hears.
    void refresh();
    // Whether the project switcher lies over the content: the coach and its show control
    // then step aside until it goes.
    void setCovered(bool covered);
    // The overlay fades and moves on it from its next showing; none: at once.
    void setScheduler(Scheduler* scheduler) { stores_.scheduler = scheduler; }

    IntroductionSpotlightOverlay* overlay() const;
    IntroductionProjectNameSheet* nameSheet() const;
    // Brings a hidden guide back; shown only while the guide is hidden. The window's
    // content places it in its header row.
    QPushButton* showGuideButton() const { return showGuide_; }
    bool guideHidden() const { return guideHidden_; }
    const IntroductionCoachOrdinals& ordinals() const;
    const std::optional<IntroductionCoachStep>& currentStep() const { return step_; }

    // Opens the name sheet with the wording of the intent (one at a time), once the coach
    // card has gone: the two are never on screen together.
    void openNameSheet(ProjectSheetIntent intent);
    // The intent of a name sheet asked for and not yet closed.
    const std::optional<ProjectSheetIntent>& sheetIntent() const { return sheetIntent_; }

private:
    void refreshNow();
    void scheduleRefresh();
    void perform(const std::optional<IntroductionCoachAction>& action, const std::optional<IntroductionCoachRun>& run);
    void showOverlay(const IntroductionCoachStep& step, const IntroductionJourneyStage& stage);
    void hideOverlay();
    void presentNameSheet();
    // Writes the coach's counters; what the host writes itself does not come back to it.
    void writeOrdinals(IntroductionCoachOrdinals ordinals);

    TourStores stores_;
    QPointer<QWidget> content_;
    QPointer<IntroductionSpotlightOverlay> overlay_;
    // The overlay fading out, until it is gone.
    QPointer<IntroductionSpotlightOverlay> leavingOverlay_;
    QPointer<IntroductionProjectNameSheet> sheet_;
    std::optional<ProjectSheetIntent> sheetIntent_;
    QPushButton* showGuide_;
    WorkspaceStoreSubscription coachWatch_;
    std::optional<IntroductionCoachStep> step_;
    std::optional<ProjectID> project_;
    std::optional<bool> creatorOpen_;
    // The typing step the keyboard was last put in the target for.
    std::optional<IntroductionCoachStep> keyboardGivenFor_;
    bool covered_ = false;
    bool guideHidden_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    bool refreshQueued_ = false;
    bool writing_ = false;
};

}  // namespace dovede::app
