#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string_view>

namespace dovede::app {

// The views name their symbols by the system names the core uses ("person",
// "checkmark", "exclamationmark.triangle", …); this is the one table from those names to
// icons of the freedesktop theme the application ships with (Adwaita's symbolic icons).
namespace Symbols {

inline constexpr const char* themeName = "Adwaita";

// Makes the icon theme available: selects it when the desktop names no theme or one that
// lacks our icons (as under the offscreen platform). Call once after the application
// object exists.
void installTheme();

// The theme icon name for a symbol; empty for an unknown symbol.
QString themeIconName(std::string_view symbol);
QIcon icon(std::string_view symbol);
// The symbol drawn in one colour at `size` device-independent pixels, for a widget of
// `devicePixelRatio`; empty for an unknown symbol.
QPixmap tinted(std::string_view symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);

}  // namespace Symbols
}  // namespace dovede::app
