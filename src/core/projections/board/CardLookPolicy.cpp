/*
 * Picks a card's colours and shadow from three flags, and lays out diagonal lines over a
 * rectangle. The two functions share no state: `look` only raises the `striped` flag, and the line
 * geometry comes separately from `stripes`.
 */
#include "core/projections/board/CardLookPolicy.hpp"

#include "core/models/shell/DovedeColor.hpp"

namespace dovede::CardLookPolicy {

namespace {

constexpr ThemeColor teammateFill{0.87, 0.87, 0.855};
constexpr ThemeColor teammateEmphasizedFill{0.9, 0.9, 0.89};
constexpr ThemeColor white{1, 1, 1};

}  // namespace

CardLook look(bool isSelected, bool isHovering, bool isTeammateOwned) {
    const bool emphasized = isSelected || isHovering;
    CardLook result;
    if (isTeammateOwned) {
        result.fill = emphasized ? teammateEmphasizedFill : teammateFill;
        result.striped = true;
    } else {
        result.fill = emphasized ? DovedeColor::cardHover : DovedeColor::card;
    }
    // Selection is tested first, so a selected teammate's card takes the accent border yet keeps
    // its grey fill and stripes. Hovering alone leaves the border as it was.
    if (isSelected) {
        result.border = DovedeColor::accent.withOpacity(0.35);
    } else if (isTeammateOwned) {
        result.border = DovedeColor::ink.withOpacity(0.16);
    } else {
        result.border = white.withOpacity(0.18);
    }
    result.shadowOpacity = emphasized ? 0.1 : 0.05;
    result.shadowRadius = emphasized ? 16 : 2;
    result.shadowOffsetY = emphasized ? 8 : 1;
    return result;
}

std::vector<CardStripe> stripes(const BoardRect& rect) {
    std::vector<CardStripe> result;
    const double height = rect.height;
    const double maxY = rect.y + rect.height;
    // Counted in whole steps so that rounding never drops or adds the last stripe.
    const double start = rect.minX() - height;
    // With x 0, width 100 and height 40, x runs from -40 to 100 in steps of 20: eight stripes, as
    // one exactly on the right edge is kept.
    for (int step = 0;; ++step) {
        const double x = start + step * stripeSpacing;
        if (x > rect.maxX()) {
            break;
        }
        result.push_back(CardStripe{BoardPoint{x, maxY}, BoardPoint{x + height, rect.minY()}});
    }
    return result;
}

}  // namespace dovede::CardLookPolicy
