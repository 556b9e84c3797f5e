#include "app/kit/CoachTargetRegistry.hpp"

#include <QEvent>

#include <algorithm>

namespace dovede::app {

CoachTargetRegistry& CoachTargetRegistry::shared() {
    static auto* registry = new CoachTargetRegistry;
    return *registry;
}

void CoachTargetRegistry::mark(QWidget* widget, const std::optional<IntroductionCoachTarget>& target) {
    if (widget == nullptr || !target) return;
    auto& registry = shared();
    auto& marks = registry.marks_;
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                               [&](const Mark& m) { return m.widget.isNull() || (m.widget == widget && m.target == *target); }),
                marks.end());
    marks.push_back({widget, *target, ++registry.nextOrder_});
    // A widget that goes takes its mark with it; the tour hears of it.
    connect(widget, &QObject::destroyed, &registry, [&registry] { Q_EMIT registry.changed(); });
    // A widget laid out a moment after its mark is shown later: the tour hears of that too.
    widget->installEventFilter(&registry);
    Q_EMIT registry.changed();
}

QWidget* CoachTargetRegistry::widget(const IntroductionCoachTarget& target, const QWidget* window) const {
    const Mark* latest = nullptr;
    for (const auto& m : marks_) {
        if (m.widget.isNull() || !(m.target == target)) continue;
        // Shown, or about to be with the window: a screen built a moment ago counts.
        if (m.widget->window() != window || !m.widget->isVisibleTo(m.widget->window())) continue;
        if (latest == nullptr || m.order > latest->order) latest = &m;
    }
    return latest == nullptr ? nullptr : latest->widget.data();
}

bool CoachTargetRegistry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) Q_EMIT changed();
    return QObject::eventFilter(watched, event);
}

}  // namespace dovede::app
