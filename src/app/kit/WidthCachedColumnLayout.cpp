#include "app/kit/WidthCachedColumnLayout.hpp"

#include <algorithm>

namespace dovede::app {

const WidthCachedColumnLayout::Measure& WidthCachedColumnLayout::measure(int width) const {
    const auto found = std::find_if(measures_.begin(), measures_.end(),
                                    [width](const Measure& measure) { return measure.width == width; });
    if (found != measures_.end()) return *found;
    Measure& slot = measures_[next_];
    next_ = (next_ + 1) % measures_.size();
    // The box layout works both out in one pass for the same width; its minimum asks for
    // the height again, which the slot then already answers.
    slot = Measure{width, QVBoxLayout::heightForWidth(width), 0};
    slot.minimumHeight = QVBoxLayout::minimumHeightForWidth(width);
    return slot;
}

int WidthCachedColumnLayout::heightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    return measure(width).height;
}

int WidthCachedColumnLayout::minimumHeightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    return measure(width).minimumHeight;
}

void WidthCachedColumnLayout::invalidate() {
    measures_.fill(Measure{});
    next_ = 0;
    QVBoxLayout::invalidate();
}

}  // namespace dovede::app
