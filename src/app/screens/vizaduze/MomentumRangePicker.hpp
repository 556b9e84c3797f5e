#pragma once

#include "app/kit/SegmentedPicker.hpp"
#include "core/models/availability/MomentumTimeRange.hpp"

namespace dovede::app {

// The two-way switch between the last 7 days and the last 30: it shows the screen's one
// range and reports a click on the other.
class MomentumRangePicker final : public SegmentedPicker {
    Q_OBJECT

public:
    MomentumRangePicker(MomentumTimeRange selected, QWidget* parent);
    MomentumTimeRange selected() const { return selected_; }

Q_SIGNALS:
    void rangeChosen(dovede::MomentumTimeRange range);

private:
    MomentumTimeRange selected_;
};

}  // namespace dovede::app
