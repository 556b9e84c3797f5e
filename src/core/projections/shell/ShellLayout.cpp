#include "core/projections/shell/ShellLayout.hpp"

#include <algorithm>
#include <cmath>

#include "core/models/shell/DovedeMetric.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede::ShellLayout {

namespace {
constexpr double sidebarGapWidth = 18;
constexpr double wideWindowWidth = 1800;
// Between the board and the inspector beside it, and below the lanes' row.
constexpr double workSurfaceSpacing = 16;
constexpr double wideWindowHeight = 900;
}  // namespace

WindowSize initialWindowSize(double availableWidth, double availableHeight) {
    const double lanes = 3 * BoardColumnPolicy::columnWidth + 2 * BoardColumnPolicy::lanesSpacing;
    const double wideWidth = 2 * DovedeMetric::pageGutter + DovedeMetric::compactSidebarWidth + sidebarGapWidth +
                             lanes + workSurfaceSpacing + DovedeMetric::inspectorWidth;
    WindowSize size = availableWidth < wideWidth
                          ? compactWindowSize
                          : WindowSize{wideWidth, std::clamp(availableHeight, compactWindowSize.height, wideWindowHeight)};
    // Never larger than the screen's room for windows (a 1280 by 800 screen less its
    // panels), down to the least window the shell can lay out.
    if (availableWidth > 0) size.width = std::max(std::min(size.width, availableWidth), minimumWindowSize.width);
    if (availableHeight > 0) size.height = std::max(std::min(size.height, availableHeight), minimumWindowSize.height);
    return size;
}

ScreenRect firstWindowGeometry(const ScreenRect& available, const FrameMargins& frame) {
    const double frameWidth = frame.left + frame.right;
    const double frameHeight = frame.top + frame.bottom;
    // No room known (no screen) leaves the first size as it is.
    const WindowSize size = initialWindowSize(available.width > 0 ? std::max(available.width - frameWidth, 1.0) : 0,
                                              available.height > 0 ? std::max(available.height - frameHeight, 1.0) : 0);
    const double outerWidth = size.width + frameWidth;
    const double outerHeight = size.height + frameHeight;
    const double left = available.x + std::max((available.width - outerWidth) / 2, 0.0);
    const double top = available.y + std::max((available.height - outerHeight) / 2, 0.0);
    return {std::floor(left) + frame.left, std::floor(top) + frame.top, size.width, size.height};
}

ShellFrame frame(double windowWidth, double windowHeight) {
    ShellFrame result;
    result.gutter = windowWidth >= wideWindowWidth ? DovedeMetric::widePageGutter : DovedeMetric::pageGutter;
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
