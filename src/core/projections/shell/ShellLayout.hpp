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

// A window's size in points.
struct WindowSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// A rectangle on the screen, in points.
struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// What a window manager's frame adds around a window's content, in points.
struct FrameMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

namespace ShellLayout {

// The window's least size, and its size on a screen too small for the wide one.
inline constexpr WindowSize minimumWindowSize{980, 680};
inline constexpr WindowSize compactWindowSize{1280, 820};

// The first window's size on a screen with this much room: wide enough for the sidebar,
// the three lanes and the inspector side by side when the screen has room for that (as
// tall as the screen allows, between the compact height and 900), else the compact size.
WindowSize initialWindowSize(double availableWidth, double availableHeight);

// The first window's content on a screen whose room for windows is `available`, with the
// window manager's frame around it: the first size for the room the frame leaves, the
// frame centred in the room, and where it cannot fit, its top leading corner (the title
// bar) in the room.
ScreenRect firstWindowGeometry(const ScreenRect& available, const FrameMargins& frame);

// Gutters of 12, or 36 from a width of 1800; the shell at most 1680 wide and centred,
// 4 below the top and 64 above the bottom, never of negative size.
ShellFrame frame(double windowWidth, double windowHeight);

}  // namespace ShellLayout

}  // namespace dovede
