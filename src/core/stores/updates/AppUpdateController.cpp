/*
 * Builds the updater on first use with itself as listener, and turns its found and not-found
 * callbacks into a stored version, log lines and, for a check the user asked for, a sentence to
 * show. A flag raised before such a check is lowered by the answer that uses it.
 */
#include "core/stores/updates/AppUpdateController.hpp"

#include <utility>

namespace dovede {

AppUpdateController::AppUpdateController(UpdaterFactory makeUpdater, LogSink log)
    : makeUpdater_(std::move(makeUpdater)), log_(std::move(log)) {}

SoftwareUpdating& AppUpdateController::updater() {
    if (!updater_) {
        updater_ = makeUpdater_(*this);
    }
    // The factory must return an updater, since the result is dereferenced here.
    return *updater_;
}

void AppUpdateController::log(std::string message) const {
    if (log_) {
        log_(LogRecord{LogLevel::info, "updates", std::move(message)});
    }
}

void AppUpdateController::setAvailableVersion(std::optional<std::string> value) {
    availableVersion_ = std::move(value);
    // Runs even when the same value is set again.
    if (onChange_) {
        onChange_();
    }
}

void AppUpdateController::start() {
    if (didStart_) {
        return;
    }
    didStart_ = true;
    auto& started = updater();
    const bool automatic = started.automaticallyChecksForUpdates();
    log(std::string("Updater started; automatic checks: ") + (automatic ? "true" : "false"));
    if (automatic) {
        log("Starting launch update check");
        started.checkForUpdatesInBackground();
    }
}

void AppUpdateController::checkForUpdates() {
    log("Starting user-initiated update check");
    // Raised before the call, because the updater may answer within it.
    userCheckRunning_ = true;
    updater().checkForUpdates();
}

void AppUpdateController::answerUserCheck(const std::string& sentence) {
    // Lowered before the callback runs, so a new check started from there keeps its own flag.
    if (!std::exchange(userCheckRunning_, false)) return;
    if (onUserCheckAnswered_) onUserCheckAnswered_(sentence);
}

void AppUpdateController::didFindValidUpdate(const std::string& displayVersion) {
    setAvailableVersion(displayVersion);
    log("Updater found update " + displayVersion);
    answerUserCheck("Dovede " + displayVersion + " is available. Choose Update Now in the Help menu to install it.");
}

void AppUpdateController::didNotFindUpdate(const std::string& errorDescription) {
    // Failed checks arrive here too, so they also drop a version found earlier.
    setAvailableVersion(std::nullopt);
    log("Updater found no newer update: " + errorDescription);
    answerUserCheck(errorDescription.empty() ? std::string("You're up to date.") : errorDescription);
}

}  // namespace dovede
