#include "app/platform/QtSettingsFile.hpp"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <system_error>

#include "core/support/files/OwnFileLink.hpp"
#include "core/support/files/UnreadableFileAside.hpp"

namespace dovede::app::QtSettingsFile {

namespace {

bool isLink(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(file, ignored));
}

}  // namespace

std::filesystem::path path() {
    // As Qt names its default settings file on this platform: the folder of the
    // organisation, the file of the application.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return {};
    return std::filesystem::path(folder.toStdString()) / QCoreApplication::organizationName().toStdString() /
           (QCoreApplication::applicationName().toStdString() + ".conf");
}

bool mayBeUsed() {
    const std::filesystem::path file = path();
    if (file.empty() || !OwnFileLink::wayMayBeTaken(file)) return false;
    return !isLink(file) || OwnFileLink::target(file).has_value();
}

QVariant value(const QString& key) {
    if (!mayBeUsed()) return {};
    // The file named outright, not Qt's default: Qt settles where its default lies once per
    // process, while the rule is judged on the path as it is now.
    return QSettings(QString::fromStdString(path().string()), QSettings::IniFormat).value(key);
}

void setValue(const QString& key, const QVariant& value) {
    if (!mayBeUsed()) return;
    QSettings(QString::fromStdString(path().string()), QSettings::IniFormat).setValue(key, value);
}

void setAsideALinkNotFollowed() {
    const std::filesystem::path file = path();
    if (file.empty() || !OwnFileLink::wayMayBeTaken(file)) return;
    if (isLink(file) && !OwnFileLink::target(file)) (void)UnreadableFileAside::moveAside(file);
}

}  // namespace dovede::app::QtSettingsFile
