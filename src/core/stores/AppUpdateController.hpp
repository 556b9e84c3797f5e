#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/services/SoftwareUpdating.hpp"
#include "core/support/LogSink.hpp"

namespace dovede {

// The application's one link to its updater: starts it once per process, runs checks the
// user asks for, remembers the version the last check found and logs each step in the
// category "updates". Main thread only.
class AppUpdateController final : public SoftwareUpdateListening {
public:
    // Builds the updater, with this controller as its listener, on first use.
    using UpdaterFactory = std::function<std::unique_ptr<SoftwareUpdating>(SoftwareUpdateListening&)>;

    AppUpdateController(UpdaterFactory makeUpdater, LogSink log);

    // Once per process; later calls do nothing.
    void start();
    void checkForUpdates();

    const std::optional<std::string>& availableVersion() const { return availableVersion_; }
    // Runs after each change of `availableVersion`.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    void didFindValidUpdate(const std::string& displayVersion) override;
    void didNotFindUpdate(const std::string& errorDescription) override;

private:
    SoftwareUpdating& updater();
    void log(std::string message) const;
    void setAvailableVersion(std::optional<std::string> value);

    UpdaterFactory makeUpdater_;
    LogSink log_;
    std::unique_ptr<SoftwareUpdating> updater_;
    std::optional<std::string> availableVersion_;
    std::function<void()> onChange_;
    bool didStart_ = false;
};

}  // namespace dovede
