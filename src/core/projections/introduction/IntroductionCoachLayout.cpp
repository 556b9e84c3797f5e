/*
 * Computes the geometry of the coach overlay from plain numbers and keeps no state. spotlight
 * turns a target's frame into the cut-out, cardOrigin puts a card of the assumed size beside a
 * rectangle, and cardOriginInside corrects that point for the card's real size. The last two
 * functions settle keyboard focus and the button row.
 */
#include "core/projections/introduction/IntroductionCoachLayout.hpp"

#include <algorithm>

namespace dovede::IntroductionCoachLayout {

namespace {

// The free space a side must offer: card, gap and margin, so 360 + 24 + 20 = 404 across and 284
// down.
constexpr double sideRoom = cardWidth + edgeMargin + spotlightGap;
constexpr double verticalRoom = cardHeight + edgeMargin + spotlightGap;

// The margin is applied first, so in an area too small for the card the corner stays at it.
double clamp(double value, double largest) {
    if (value <= edgeMargin) value = edgeMargin;
    return std::min(value, largest);
}

}  // namespace

IntroductionCoachPoint cardOrigin(double containerWidth, double containerHeight,
                                  const std::optional<IntroductionCoachRect>& target) {
    const double freeWidth = containerWidth - cardWidth;
    const double freeHeight = containerHeight - cardHeight;
    if (!target) return {std::max(freeWidth * 0.5, edgeMargin), std::max(freeHeight * 0.5, edgeMargin)};

    // Kept at the margin or above, so clamp's upper bound cannot undercut its lower one: an area
    // 380 wide gives 20 - 24 = -4, raised to 24.
    const double largestX = std::max(freeWidth - edgeMargin, edgeMargin);
    const double largestY = std::max(freeHeight - edgeMargin, edgeMargin);
    double x = 0;
    double y = 0;
    // In an area 1000 wide, a target ending at 500 leaves 500, at least 404, so the card runs from
    // 520 to 880.
    if (containerWidth - target->maxX() >= sideRoom) {
        x = target->maxX() + spotlightGap;
        y = target->midY() - cardHeight / 2;
    } else if (target->minX() >= sideRoom) {
        x = target->minX() - spotlightGap - cardWidth;
        y = target->midY() - cardHeight / 2;
    } else if (containerHeight - target->maxY() >= verticalRoom) {
        x = target->midX() - cardWidth / 2;
        y = target->maxY() + spotlightGap;
    } else {
        // Above; without room there either, lifted from the target's bottom edge.
        x = target->midX() - cardWidth / 2;
        y = (target->minY() >= verticalRoom ? target->minY() : target->maxY()) - spotlightGap - cardHeight;
    }
    return {clamp(x, largestX), clamp(y, largestY)};
}

IntroductionCoachPoint cardOriginInside(double containerWidth, double containerHeight,
                                        const std::optional<IntroductionCoachRect>& target, double shownWidth,
                                        double shownHeight) {
    const IntroductionCoachPoint placed = cardOrigin(containerWidth, containerHeight, target);
    // The margin is applied last and wins when the card is larger than the room.
    const auto inside = [](double value, double room) { return std::max(std::min(value, room - edgeMargin), edgeMargin); };
    return {inside(placed.x, containerWidth - shownWidth), inside(placed.y, containerHeight - shownHeight)};
}

std::optional<IntroductionCoachRect> spotlight(double containerWidth, double containerHeight,
                                               const std::optional<IntroductionCoachRect>& targetFrame) {
    if (!targetFrame) return std::nullopt;
    const IntroductionCoachRect area = IntroductionCoachRect{0, 0, containerWidth, containerHeight}.insetBy(containerInset);
    // A negative inset grows the frame.
    const IntroductionCoachRect cut = targetFrame->insetBy(-spotlightPadding).intersected(area);
    if (cut.width <= 1 || cut.height <= 1) return std::nullopt;
    return cut;
}

bool targetTakesKeyboard(const IntroductionCoachTarget& target) {
    return target.kind == IntroductionCoachTarget::Kind::taskCreatorTitleField;
}

bool buttonsShareRow(double availableWidth, double primaryWidth, double secondaryWidth, double spacing) {
    // Spacing counts only when there is a primary button to separate from.
    const double needed = (primaryWidth > 0 ? primaryWidth + spacing : 0) + secondaryWidth;
    return needed <= availableWidth;
}

}  // namespace dovede::IntroductionCoachLayout
