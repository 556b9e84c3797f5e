/*
 * Builds one segment per time range and turns a click back into the range by its index. selected_
 * stays as constructed, so the owner shows a new choice by making another picker.
 */
#include "app/screens/vizaduze/MomentumRangePicker.hpp"

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"

namespace dovede::app {

namespace {

SegmentedPicker::Look look() {
    return {QColor(Qt::transparent), Theme::quiet(), Theme::inset(), Theme::ink(), Theme::inkMeta(), 18, 15};
}

}  // namespace

MomentumRangePicker::MomentumRangePicker(MomentumTimeRange selected, QWidget* parent)
    : SegmentedPicker(look(), parent), selected_(selected) {
    setObjectName("momentumRangePicker");
    std::vector<Segment> segments;
    for (const auto& range : EnumTraits<MomentumTimeRange>::cases) {
        segments.push_back({toQString(title(range.value)), range.value == selected, true, {}});
    }
    setSegments(segments, QStringLiteral("momentumRange"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Segments were pushed in the order of cases, so the index finds its range in the same list;
    // reordering one alone would report the wrong range.
    connect(this, &SegmentedPicker::segmentClicked, this, [this](int index) {
        const auto range = EnumTraits<MomentumTimeRange>::cases[static_cast<std::size_t>(index)].value;
        // The range already chosen stays as it is.
        if (range != selected_) Q_EMIT rangeChosen(range);
    });
}

}  // namespace dovede::app
