#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede::app {

// The user defaults in one JSON object file, "user-defaults.json" in the configuration
// folder ($XDG_CONFIG_HOME/Dovede by default). Every write replaces the file atomically,
// so a crash leaves the old or the new settings, never half of them. An unreadable file
// reads as no settings. Main thread only.
class JsonFileUserDefaults final : public QObject, public UserDefaultsStoring {
    Q_OBJECT

public:
    static constexpr const char* fileName = "user-defaults.json";
    // Larger files are not settings this program wrote; they are ignored.
    static constexpr qint64 maximumFileSize = 1024 * 1024;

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

Q_SIGNALS:
    // After each of this object's own writes that changed a value.
    void changed(const QString& key);

private:
    void store(const QString& key, const QJsonValue& value);
    void write();

    QString folder_;
    QJsonObject values_;
    QString lastWriteError_;
};

}  // namespace dovede::app
