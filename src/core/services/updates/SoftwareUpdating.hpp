#pragma once

#include <string>

namespace dovede {

// Hears what an update check found. Main thread only.
class SoftwareUpdateListening {
public:
    virtual ~SoftwareUpdateListening() = default;
    virtual void didFindValidUpdate(const std::string& displayVersion) = 0;
    virtual void didNotFindUpdate(const std::string& errorDescription) = 0;
};

// An update feed reader. It only checks and reports: it never downloads or runs an
// installer; installing is the system package manager's work.
class SoftwareUpdating {
public:
    virtual ~SoftwareUpdating() = default;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void checkForUpdatesInBackground() = 0;
    virtual void checkForUpdates() = 0;
};

}  // namespace dovede
