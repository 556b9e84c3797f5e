#include "app/platform/JsonFileUserDefaults.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/support/files/DataFolderPermissions.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede::app {

namespace {

QString keyOf(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

}  // namespace

QString JsonFileUserDefaults::standardFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Dovede");
}

JsonFileUserDefaults::JsonFileUserDefaults(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    // Settings written by an older version or under a looser umask become the user's alone.
    if (QFileInfo(folder_).isDir()) DataFolderPermissions::tighten(folder_.toStdString());
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize) return;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maximumFileSize));
    if (document.isObject()) values_ = document.object();
}

QString JsonFileUserDefaults::filePath() const { return QDir(folder_).filePath(fileName); }

std::optional<std::string> JsonFileUserDefaults::string(std::string_view key) const {
    const QJsonValue value = values_.value(keyOf(key));
    if (!value.isString()) return std::nullopt;
    return value.toString().toStdString();
}

void JsonFileUserDefaults::setString(std::string_view key, std::string value) {
    store(keyOf(key), QJsonValue(QString::fromStdString(value)));
}

std::optional<bool> JsonFileUserDefaults::boolean(std::string_view key) const {
    const QJsonValue value = values_.value(keyOf(key));
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

void JsonFileUserDefaults::setBool(std::string_view key, bool value) { store(keyOf(key), QJsonValue(value)); }

void JsonFileUserDefaults::remove(std::string_view key) {
    const QString name = keyOf(key);
    if (!values_.contains(name)) return;
    values_.remove(name);
    write();
    Q_EMIT changed(name);
}

void JsonFileUserDefaults::store(const QString& key, const QJsonValue& value) {
    if (values_.value(key) == value) return;
    values_.insert(key, value);
    write();
    Q_EMIT changed(key);
}

void JsonFileUserDefaults::write() {
    lastWriteError_.clear();
    if (!PlatformFiles::createFolder(folder_.toStdString())) {
        lastWriteError_ = QStringLiteral("The settings folder could not be created.");
        return;
    }
    QSaveFile file(filePath());
    // The file is the user's alone from the start, whatever the umask allows.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        lastWriteError_ = file.errorString();
        return;
    }
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Indented));
    if (!file.commit()) lastWriteError_ = file.errorString();
}

}  // namespace dovede::app
