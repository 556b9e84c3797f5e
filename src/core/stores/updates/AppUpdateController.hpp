#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/services/updates/SoftwareUpdating.hpp"
#include "core/support/platform/LogSink.hpp"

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
    // Hears the answer to each check the person asked for, as the sentence to show them:
    // the version found, or the updater's own word (no feed configured, up to date, or
    // why the check failed). Background checks answer nobody.
    void setOnUserCheckAnswered(std::function<void(const std::string&)> onAnswer) {
        onUserCheckAnswered_ = std::move(onAnswer);
    }

    void didFindValidUpdate(const std::string& displayVersion) override;
    void didNotFindUpdate(const std::string& errorDescription) override;

private:
    SoftwareUpdating& updater();
    void log(std::string message) const;
    void setAvailableVersion(std::optional<std::string> value);
    void answerUserCheck(const std::string& sentence);

    UpdaterFactory makeUpdater_;
    LogSink log_;
    std::unique_ptr<SoftwareUpdating> updater_;
    std::optional<std::string> availableVersion_;
    std::function<void()> onChange_;
    std::function<void(const std::string&)> onUserCheckAnswered_;
    bool didStart_ = false;
    bool userCheckRunning_ = false;
};

}  // namespace dovede
