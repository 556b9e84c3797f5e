#include "app/platform/JsonFileUserDefaults.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/support/files/DataFolderPermissions.hpp"
#include "core/support/files/OwnFileLink.hpp"

namespace dovede::app {

namespace {

QString keyOf(const std::string& key) { return QString::fromStdString(key); }

}  // namespace

QString JsonFileUserDefaults::standardFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Dovede");
}

JsonFileUserDefaults::JsonFileUserDefaults(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    // Settings written by an older version or under a looser umask become the user's alone.
    // A folder reached through a way another account could have laid is left alone.
    if (QFileInfo(folder_).isDir() && OwnFileLink::wayMayBeTaken(filePath().toStdString())) {
        DataFolderPermissions::tighten(folder_.toStdString());
    }
    auto loaded = UserDefaultsFileStore(filePath().toStdString()).load();
    document_ = std::move(loaded.document);
    resetNotice_ = std::move(loaded.notice);
}

QString JsonFileUserDefaults::filePath() const { return QDir(folder_).filePath(fileName); }

std::optional<std::string> JsonFileUserDefaults::string(std::string_view key) const {
    const auto found = document_.values.find(std::string(key));
    if (found == document_.values.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

void JsonFileUserDefaults::setString(std::string_view key, std::string value) {
    store(std::string(key), std::move(value));
}

std::optional<bool> JsonFileUserDefaults::boolean(std::string_view key) const {
    const auto found = document_.values.find(std::string(key));
    if (found == document_.values.end()) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&found->second)) return *flag;
    return std::nullopt;
}

void JsonFileUserDefaults::setBool(std::string_view key, bool value) { store(std::string(key), value); }

void JsonFileUserDefaults::remove(std::string_view key) {
    const std::string name(key);
    if (document_.values.erase(name) == 0) return;
    write();
    Q_EMIT changed(keyOf(name));
}

void JsonFileUserDefaults::store(const std::string& key, UserDefaultsDocument::Value value) {
    const auto found = document_.values.find(key);
    if (found != document_.values.end() && found->second == value) return;
    document_.values.insert_or_assign(key, std::move(value));
    write();
    Q_EMIT changed(keyOf(key));
}

void JsonFileUserDefaults::write() {
    lastWriteError_.clear();
    // The file is the user's alone from the start, whatever the umask allows; one that
    // cannot be read is moved aside rather than written over.
    if (auto saved = UserDefaultsFileStore(filePath().toStdString()).save(document_); !saved) {
        lastWriteError_ = QString::fromStdString(saved.error());
    }
}

}  // namespace dovede::app
