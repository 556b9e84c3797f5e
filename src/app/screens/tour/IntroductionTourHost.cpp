#include "app/screens/tour/IntroductionTourHost.hpp"

#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "app/kit/CoachTargetRegistry.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"
#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"
#include "core/models/introduction/IntroductionCoachStyle.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/introduction/IntroductionCoachLayout.hpp"
#include "core/projections/introduction/IntroductionCoachProjection.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::app {

namespace {

// "Show Start Here guide": prominent, filled with the ink, as tall as the header's controls
// it stands among.
void dressShowGuide(QPushButton* button) {
    button->setFont(Theme::font(13, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(34);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 17px;"
                                         " padding: 7px 14px; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:focus { border: 2px solid %4; padding: 5px 12px; }")
                              .arg(Theme::ink().name(QColor::HexArgb), Theme::inset().name(QColor::HexArgb),
                                   Theme::color(DovedeColor::ink, 0.85).name(QColor::HexArgb),
                                   Theme::focusRingOnDark().name(QColor::HexArgb)));
    // The light line marks the ink fill within; the kit's ring outside stands out from the
    // light header around it.
    SheetFocusRing::whileFocused(button);
}

}  // namespace

IntroductionTourHost::IntroductionTourHost(const TourStores& stores, QWidget* content)
    : QObject(content), stores_(stores), content_(content) {
    setObjectName("introductionTourHost");
    // The window's content lays it out among its own controls (see `showGuideButton`): it
    // never floats over one of them.
    showGuide_ = new QPushButton("Show Start Here guide", content);
    showGuide_->setObjectName("showStartHereGuide");
    showGuide_->setAccessibleDescription("Shows the spotlight for the current Start Here step");
    showGuide_->setAutoDefault(false);
    dressShowGuide(showGuide_);
    showGuide_->hide();
    connect(showGuide_, &QPushButton::clicked, this, [this] {
        guideHidden_ = false;
        refresh();
    });

    // Marks come and go as screens are built.
    connect(&CoachTargetRegistry::shared(), &CoachTargetRegistry::changed, this, &IntroductionTourHost::scheduleRefresh);
    // The composer writes the coach's state too: its Return moves the task-creation steps
    // on at once, and its draft's title is read a moment later, as the marks are. What the
    // host writes itself is shown already.
    coachWatch_ = stores_.notifications.subscribe(TourStores::fields(), [this](const WorkspaceStoreFieldSet& fields) {
        if (refreshing_ || writing_) return;
        if (fields.contains(WorkspaceStoreField::introductionCoachStep)) {
            refresh();
        } else {
            scheduleRefresh();
        }
    });
    refresh();
}

IntroductionTourHost::~IntroductionTourHost() {
    coachWatch_.cancel();
    stores_.introduction.setCoachTarget(std::nullopt);
    stores_.introduction.setCoachTellsStory(false);
    if (overlay_) overlay_->deleteLater();
}

const IntroductionCoachOrdinals& IntroductionTourHost::ordinals() const { return stores_.introduction.coachOrdinals(); }

void IntroductionTourHost::writeOrdinals(IntroductionCoachOrdinals ordinals) {
    writing_ = true;
    stores_.introduction.setCoachOrdinals(std::move(ordinals));
    writing_ = false;
}

IntroductionSpotlightOverlay* IntroductionTourHost::overlay() const { return overlay_.data(); }
IntroductionProjectNameSheet* IntroductionTourHost::nameSheet() const { return sheet_.data(); }

void IntroductionTourHost::scheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void IntroductionTourHost::refresh() {
    // What the refresh itself changes in the store comes back here: it is read once the
    // running pass ends.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        refreshNow();
    } while (refreshAgain_);
    refreshing_ = false;
}

void IntroductionTourHost::refreshNow() {
    if (!content_) return;
    auto& selection = stores_.selection;
    auto& introduction = stores_.introduction;
    const auto stage = introduction.introductionJourneyStage();
    IntroductionCoachOrdinals ordinals = introduction.coachOrdinals();

    // Entry: a new project starts the counters afresh; at the story's start the window
    // shows Tasks with nothing selected.
    if (project_ != stores_.activeProjectID()) {
        project_ = stores_.activeProjectID();
        ordinals = IntroductionCoachOrdinals::empty();
        guideHidden_ = false;
        if (std::holds_alternative<IntroductionJourneyStage::NeedsUnblockingTask>(stage.value)) {
            selection.setSelectedNavigation(NavigationSection::work);
            selection.selectItem(std::nullopt);
        }
    }
    // Opening or closing the composer starts its draft without a title.
    const bool creatorOpen = selection.isCreatingTask();
    if (creatorOpen_ != creatorOpen) {
        creatorOpen_ = creatorOpen;
        introduction.setCoachDraftHasTitle(false);
    }
    const NavigationSection section = selection.selectedNavigation();
    const bool draftHasTitle = introduction.coachDraftHasTitle();

    const auto steps = IntroductionCoachProjection::steps(stage, stores_.snapshot());
    const auto runs = IntroductionCoachProjection::matchingRuns(steps, section, creatorOpen, draftHasTitle);
    for (const auto run : runs) {
        const bool wasMatching =
            std::find(ordinals.matching.begin(), ordinals.matching.end(), run) != ordinals.matching.end();
        if (!wasMatching && restartsOnReentry(run)) ordinals.values[run] = 0;
    }
    ordinals.matching = runs;
    introduction.setCoachOrdinals(ordinals);

    step_ = IntroductionCoachProjection::step(steps, section, creatorOpen, draftHasTitle, ordinals.values);
    introduction.setCoachTarget(step_ ? std::optional(step_->target) : std::nullopt);
    // The name sheet and the unblocking question each wait for the coach to go, and the
    // coach waits for them: never two questions at once.
    // The project switcher over the content hides the coach and its show control alike;
    // closed, it gives back whichever was showing.
    const bool answering =
        covered_ || sheetIntent_.has_value() || selection.pendingUnblockingConfirmation().has_value();
    const bool shown = step_ && !guideHidden_ && !answering;
    introduction.setCoachTellsStory(shown && step_->target.kind == IntroductionCoachTarget::Kind::storyPanel);
    if (shown) {
        showOverlay(*step_, stage);
    } else {
        hideOverlay();
    }
    showGuide_->setVisible(step_.has_value() && guideHidden_ && !answering);
}

void IntroductionTourHost::setCovered(bool covered) {
    if (covered_ == covered) return;
    covered_ = covered;
    refresh();
}

void IntroductionTourHost::showOverlay(const IntroductionCoachStep& step, const IntroductionJourneyStage& stage) {
    if (!overlay_) {
        overlay_ = new IntroductionSpotlightOverlay(
            content_, stores_.scheduler,
            {[this] {
                 if (step_) perform(step_->primaryAction, step_->run);
             },
             [this] {
                 if (step_) perform(step_->backAction, step_->run);
             },
             [this] { openNameSheet(ProjectSheetIntent::skip); },
             [this] {
                 guideHidden_ = true;
                 refresh();
             }});
    }
    overlay_->showStep(step, IntroductionCoachStyle::of(step, stage));
    QWidget* target = step.target.namesElement()
                          ? CoachTargetRegistry::shared().widget(step.target, content_->window())
                          : nullptr;
    overlay_->setTarget(target);
    // A step that asks for typing puts the keyboard in the field it lights, once per
    // step: the first keys typed land there, not on the control that held the keyboard.
    if (IntroductionCoachLayout::targetTakesKeyboard(step.target)) {
        if (target != nullptr && target->isEnabled() && keyboardGivenFor_ != step) {
            keyboardGivenFor_ = step;
            target->setFocus(Qt::OtherFocusReason);
        }
    } else {
        keyboardGivenFor_.reset();
    }
}

void IntroductionTourHost::hideOverlay() {
    if (!overlay_) return;
    overlay_->leave();
    leavingOverlay_ = overlay_.data();
    overlay_ = nullptr;
}

void IntroductionTourHost::perform(const std::optional<IntroductionCoachAction>& action,
                                   const std::optional<IntroductionCoachRun>& run) {
    if (!action) return;
    using Action = IntroductionCoachAction;
    using Journey = IntroductionJourneyAction;
    auto& selection = stores_.selection;
    if (const auto* journey = std::get_if<Action::Journey>(&action->value)) {
        if (const auto* show = std::get_if<Journey::ShowTask>(&journey->action.value)) {
            selection.setSelectedNavigation(NavigationSection::work);
            selection.setDisplayMode(WorkspaceDisplayMode::board);
            selection.selectItem(show->itemID);
        } else if (std::holds_alternative<Journey::OpenHeadsUp>(journey->action.value)) {
            selection.setSelectedNavigation(NavigationSection::headsUp);
        } else {
            openNameSheet(ProjectSheetIntent::complete);
        }
    } else if (const auto* clear = std::get_if<Action::ClearBlocker>(&action->value)) {
        stores_.editing.clearBlocker(clear->itemID);
    } else if (std::holds_alternative<Action::Advance>(action->value)) {
        if (run) writeOrdinals(ordinals().advancing(*run));
    } else if (std::holds_alternative<Action::Back>(action->value)) {
        if (run) writeOrdinals(ordinals().goingBack(*run));
    }
    refresh();
}

void IntroductionTourHost::openNameSheet(ProjectSheetIntent intent) {
    if (sheet_ || sheetIntent_ || !content_) return;
    sheetIntent_ = intent;
    refresh();
    // The card fades out first; the sheet comes once it has gone.
    if (leavingOverlay_ && leavingOverlay_->presence() > 0) {
        connect(leavingOverlay_, &IntroductionSpotlightOverlay::left, this, &IntroductionTourHost::presentNameSheet);
        return;
    }
    presentNameSheet();
}

void IntroductionTourHost::presentNameSheet() {
    if (sheet_ || !sheetIntent_ || !content_) return;
    const ProjectSheetIntent intent = *sheetIntent_;
    IntroductionProjectNameSheet::Actions actions{
        [this](const std::string& name) { return stores_.introduction.graduateIntroduction(name); },
        stores_.lastError, {}};
    if (stores_.importProject) {
        actions.importProject = [this] {
            guideHidden_ = true;
            if (sheet_) sheet_->reject();
            stores_.importProject();
            refresh();
        };
    }
    auto* sheet = new IntroductionProjectNameSheet(intent, std::move(actions), content_->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        sheet_ = nullptr;
        sheetIntent_.reset();
        refresh();
    });
    sheet->open();
}

}  // namespace dovede::app
