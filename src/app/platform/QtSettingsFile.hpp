#pragma once

#include <QString>
#include <QVariant>

#include <filesystem>

// Qt's own settings file of the application, "Dovede.conf" in the organisation's folder of
// the configuration folder ($XDG_CONFIG_HOME, else ~/.config): it holds the window's place.
// It lies beside the settings file and keeps its rule (OwnFileLink): when a link on the way
// to it leads through a folder another account could have laid or changed, it is neither
// read nor written (the window opens in its first place and its place is not kept), since
// that account would choose what is read and where it is written; a link at the file itself
// is followed only to the user's own file, else it is moved aside, never written through.
// The settings' own notice already tells the person once that the folder is not used.
// Main thread only.
namespace dovede::app::QtSettingsFile {

// Where Qt keeps the file; empty when there is no configuration folder.
std::filesystem::path path();

// Whether the file may be read and written now, by the rule above.
bool mayBeUsed();

// The value kept under `key`; an invalid value when there is none or the file may not be used.
QVariant value(const QString& key);

// Keeps the value under `key`; does nothing when the file may not be used.
void setValue(const QString& key, const QVariant& value);

// A link at the file that may not be followed is moved aside, beside itself, before
// anything reads or writes through it; on a way that may not be taken nothing is touched.
// It holds nothing but the window's place, so nothing is said.
void setAsideALinkNotFollowed();

}  // namespace dovede::app::QtSettingsFile
