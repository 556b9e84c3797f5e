#pragma once

namespace dovede {

// Where the window's shell (sidebar beside the main section) sits in a window of a
// given content size, in points.
struct ShellFrame {
    double gutter = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double sidebarWidth = 0;
    double sidebarGap = 0;
    // The main section: what is left of the shell beside the sidebar and the gap.
    double mainX = 0;
    double mainWidth = 0;

    friend bool operator==(const ShellFrame&, const ShellFrame&) = default;
};

namespace ShellLayout {

// Gutters of 12, or 36 from a width of 1800; the shell at most 1680 wide and centred,
// 4 below the top and 64 above the bottom, never of negative size.
ShellFrame frame(double windowWidth, double windowHeight);

}  // namespace ShellLayout

}  // namespace dovede
