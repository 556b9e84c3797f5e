#pragma once

#include "core/services/updates/SoftwareUpdating.hpp"

namespace dovede {

// The updater while no update feed is configured: no automatic checks, and a check by
// the user reports that there is nothing newer.
class NullSoftwareUpdater final : public SoftwareUpdating {
public:
    explicit NullSoftwareUpdater(SoftwareUpdateListening& listener) : listener_(listener) {}

    bool automaticallyChecksForUpdates() const override { return false; }
    void checkForUpdatesInBackground() override {}
    void checkForUpdates() override { listener_.didNotFindUpdate("No update feed is configured for this build."); }

private:
    SoftwareUpdateListening& listener_;
};

}  // namespace dovede
