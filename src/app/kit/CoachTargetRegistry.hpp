#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/introduction/IntroductionCoachTarget.hpp"

namespace dovede::app {

// Where the "Start Here" coach finds the controls it points at. A screen marks a widget
// with the coach target it shows (`mark`), without knowing about the tour; the tour asks
// for the widget of a target in its window (`widget`). A widget that goes away takes its
// mark with it; for a target marked by several widgets the later mark wins.
//
// It holds the widgets' marks only: where the tour stands (its step, the target shown, the
// opening story, the composer's draft title) is the introduction store's, observed there.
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

Q_SIGNALS:
    // A mark was added or dropped, or a marked widget was shown or hidden.
    void changed();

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
};

}  // namespace dovede::app
