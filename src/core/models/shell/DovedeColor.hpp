#pragma once

#include "core/models/shell/ThemeColor.hpp"

// The system's colour tokens; every screen draws with these and nothing else.
namespace dovede::DovedeColor {

// Primary text: field text, menu faces, titles.
inline constexpr ThemeColor ink{0.25, 0.27, 0.31};
// Secondary text; the neutral tone's foreground; subsection titles, empty-state detail.
inline constexpr ThemeColor inkSoft = ink.withOpacity(0.8);
// Field labels, placeholder prompts, metadata lines, empty-list sentences.
inline constexpr ThemeColor inkMeta = ink.withOpacity(0.56);
// Faint strokes (field borders use it at a further 0.34).
inline constexpr ThemeColor inkFaint = ink.withOpacity(0.42);
// Tint of fields and editors, icons, menu chevrons, pill text.
inline constexpr ThemeColor accent{0.18, 0.35, 0.47};
inline constexpr ThemeColor accentWash{0.91, 0.95, 0.96, 0.92};
// Background of sheets, boards and editors.
inline constexpr ThemeColor canvas{0.965, 0.95, 0.925};
inline constexpr ThemeColor field{1.0, 0.988, 0.965, 0.96};
inline constexpr ThemeColor card{0.965, 0.95, 0.925, 0.88};
inline constexpr ThemeColor cardHover{1.0, 0.988, 0.965, 0.94};
inline constexpr ThemeColor inset{1.0, 0.992, 0.975, 0.96};
inline constexpr ThemeColor quiet{0.96, 0.94, 0.905, 0.78};
inline constexpr ThemeColor warning{0.52, 0.37, 0.16};
inline constexpr ThemeColor warningWash{0.985, 0.965, 0.91, 0.94};
inline constexpr ThemeColor critical{0.54, 0.26, 0.26};
inline constexpr ThemeColor criticalWash{0.985, 0.94, 0.935, 0.94};
inline constexpr ThemeColor positive{0.18, 0.50, 0.30};
inline constexpr ThemeColor positiveWash{0.87, 0.96, 0.89, 0.92};
inline constexpr ThemeColor info{0.18, 0.38, 0.64};
inline constexpr ThemeColor infoWash{0.88, 0.93, 0.99, 0.92};

}  // namespace dovede::DovedeColor
