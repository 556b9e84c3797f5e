#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/models/introduction/IntroductionCoachTarget.hpp"

namespace dovede::app {

// Where the "Start Here" coach finds the controls it points at. A screen marks a widget
// with the coach target it shows (`mark`), without knowing about the tour; the tour asks
// for the widget of a target in its window (`widget`). A widget that goes away takes its
// mark with it; for a target marked by several widgets the later mark wins.
//
// It also carries what the tour tells the screens and hears from them: the target of the
// step shown (the task creator reads it), whether the task creator's draft has a title,
// and the tour's callback that moves the task-creation steps on.
//
// One registry serves the process (the main thread); every query is scoped to a window.
class CoachTargetRegistry : public QObject {
    Q_OBJECT

public:
    static CoachTargetRegistry& shared();

    // Marks `widget` as the element of `target`; an absent target marks nothing.
    static void mark(QWidget* widget, const std::optional<IntroductionCoachTarget>& target);

    // The widget that marks the target in `window`, shown on screen; none otherwise.
    QWidget* widget(const IntroductionCoachTarget& target, const QWidget* window) const;

    // The target of the coach step shown; none while no step is.
    const std::optional<IntroductionCoachTarget>& currentTarget() const { return currentTarget_; }
    void setCurrentTarget(std::optional<IntroductionCoachTarget> target);
    bool currentTargetIs(IntroductionCoachTarget::Kind kind) const {
        return currentTarget_ && currentTarget_->kind == kind;
    }

    // Whether the coach's opening story stands over the window: its cards that point at
    // no control, the welcome card first. The board behind then leaves out its lanes'
    // counts, which before the story's tasks exist read as an empty score.
    bool tellsStory() const { return tellsStory_; }
    void setTellsStory(bool tells);

    // Whether the open task creator's draft title is non-empty; false until it says.
    bool draftHasTitle() const { return draftHasTitle_; }
    void setDraftHasTitle(bool hasTitle);

    // Moves the tour's task-creation steps one on; does nothing while no tour listens.
    void advanceTaskCreation() const;
    void setTaskCreationAdvance(std::function<void()> advance) { taskCreationAdvance_ = std::move(advance); }

Q_SIGNALS:
    // A mark was added or dropped, or the draft's title state changed.
    void changed();
    void currentTargetChanged();
    void tellsStoryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CoachTargetRegistry() = default;

    struct Mark {
        QPointer<QWidget> widget;
        IntroductionCoachTarget target;
        std::uint64_t order = 0;
    };
    std::vector<Mark> marks_;
    std::uint64_t nextOrder_ = 0;
    std::optional<IntroductionCoachTarget> currentTarget_;
    bool draftHasTitle_ = false;
    bool tellsStory_ = false;
    std::function<void()> taskCreationAdvance_;
};

}  // namespace dovede::app
