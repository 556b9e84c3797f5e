#pragma once

#include <QString>

#include <optional>

namespace dovede::app {

// Whether the desktop asks for less motion. Qt 6.4 does not say, so the desktop's own
// animation setting is read; DOVEDE_REDUCE_MOTION=1 or 0 overrides it. Read once at
// start-up and handed to the views as a plain Boolean.
namespace ReduceMotionSetting {

// "1"/"true"/"yes" and "0"/"false"/"no"; anything else is no override.
std::optional<bool> parseOverride(const QString& value);
// GNOME's "enable-animations" key as `gsettings get` prints it: "false" asks for less
// motion.
std::optional<bool> fromGnomeEnableAnimations(const QString& output);
// KDE's kdeglobals file: an AnimationDurationFactor of 0 in [KDE] turns animations off.
std::optional<bool> fromKdeGlobals(const QString& contents);

// The override, else KDE's setting, else GNOME's, else false.
bool read();

}  // namespace ReduceMotionSetting
}  // namespace dovede::app
