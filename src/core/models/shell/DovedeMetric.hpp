/*
 * Shared widths, insets and corner radii that layout code reads by name; as `inline constexpr`
 * values they can be used in constant expressions, and every source file that includes them refers
 * to the same single definitions.
 */
#pragma once

// The system's layout constants, in points.
namespace dovede::DovedeMetric {

inline constexpr double pageGutter = 12;
inline constexpr double widePageGutter = 36;
inline constexpr double workspaceShellMaxWidth = 1680;
inline constexpr double workspaceTopInset = 4;
inline constexpr double workspaceBottomInset = 64;
inline constexpr double cardPadding = 20;
inline constexpr double insetPadding = 14;
inline constexpr double cardRadius = 26;
inline constexpr double containerRadius = 24;
inline constexpr double controlRadius = 18;
inline constexpr double insetRadius = 20;
inline constexpr double sidebarWidth = 296;
inline constexpr double compactSidebarWidth = 196;
inline constexpr double inspectorWidth = 360;

}  // namespace dovede::DovedeMetric
