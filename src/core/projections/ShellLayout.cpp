/*
 * Computes the shell's frame from the window's content size alone, cutting every width and height
 * that could fall below zero to zero.
 */
#include "core/projections/ShellLayout.hpp"

#include <algorithm>

#include "core/models/DovedeMetric.hpp"

namespace dovede::ShellLayout {

namespace {
constexpr double sidebarGapWidth = 18;
constexpr double wideWindowWidth = 1800;
}  // namespace

ShellFrame frame(double windowWidth, double windowHeight) {
    ShellFrame result;
    result.gutter = windowWidth >= wideWindowWidth ? DovedeMetric::widePageGutter : DovedeMetric::pageGutter;
    // With gutters of 36 and a maximum of 1680, a window 2000 wide leaves 1928, which is cut to
    // 1680; the spare 248 is halved, so x becomes 36 + 124 = 160.
    result.width = std::clamp(windowWidth - 2 * result.gutter, 0.0, DovedeMetric::workspaceShellMaxWidth);
    result.height =
        std::max(windowHeight - DovedeMetric::workspaceTopInset - DovedeMetric::workspaceBottomInset, 0.0);
    // The shell is centred in the space between the gutters.
    result.x = result.gutter + std::max((windowWidth - 2 * result.gutter - result.width) / 2, 0.0);
    result.y = DovedeMetric::workspaceTopInset;
    result.sidebarWidth = DovedeMetric::compactSidebarWidth;
    result.sidebarGap = sidebarGapWidth;
    result.mainX = result.x + result.sidebarWidth + result.sidebarGap;
    result.mainWidth = std::max(result.width - result.sidebarWidth - result.sidebarGap, 0.0);
    return result;
}

}  // namespace dovede::ShellLayout
