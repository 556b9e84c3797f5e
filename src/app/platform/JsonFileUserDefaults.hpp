#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "core/storage/settings/UserDefaultsDocument.hpp"
#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede::app {

// The user defaults in one JSON object file, "user-defaults.json" in the configuration
// folder ($XDG_CONFIG_HOME/Dovede by default). Every write replaces the file atomically,
// so a crash leaves the old or the new settings, never half of them. The file is read and
// written by the core's settings file store: one that cannot be read is moved aside, never
// written over, and the settings start empty with a notice saying where the old file is.
// Main thread only.
class JsonFileUserDefaults final : public QObject, public UserDefaultsStoring {
    Q_OBJECT

public:
    static constexpr const char* fileName = "user-defaults.json";

    // The standard folder: $XDG_CONFIG_HOME/Dovede (or ~/.config/Dovede).
    static QString standardFolder();

    explicit JsonFileUserDefaults(QString folder = standardFolder(), QObject* parent = nullptr);

    std::optional<std::string> string(std::string_view key) const override;
    void setString(std::string_view key, std::string value) override;
    std::optional<bool> boolean(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    void remove(std::string_view key) override;

    QString filePath() const;
    // The failure of the last write, if it failed; the value stays in memory meanwhile.
    const QString& lastWriteError() const { return lastWriteError_; }
    // The sentence to say once when the file could not be read at start: the settings were
    // reset and where the old file was kept.
    const std::optional<std::string>& resetNotice() const { return resetNotice_; }

Q_SIGNALS:
    // After each of this object's own writes that changed a value.
    void changed(const QString& key);

private:
    void store(const std::string& key, UserDefaultsDocument::Value value);
    void write();

    QString folder_;
    UserDefaultsDocument document_;
    QString lastWriteError_;
    std::optional<std::string> resetNotice_;
};

}  // namespace dovede::app
