#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/models/people/PersonID.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPresentation.hpp"
#include "core/support/concurrency/Task.hpp"

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/support/time/TimeZone.hpp"

class QWidget;

namespace dovede {
class MomentumStore;
class SelectionStore;
}  // namespace dovede

namespace dovede::app {

// What the Vizaduze screen reads, starts and changes: the momentum analytics and the
// server's momentum answer (and its refresh), the window's section (a waiting-on row
// opens Varid Ez), and the zone and locale its days are told in.
struct VizaduzeStores {
    WorkspaceStoreNotifications notifications;
    MomentumStore& momentum;
    SelectionStore& selection;
    std::function<TimeZone()> zone;
    std::function<std::string()> locale;
    // The away notes of the open shared project's people, and the refresh of time away the
    // screen starts beside the momentum answer's.
    std::function<std::unordered_map<PersonID, MomentumAwayNote>()> awayNotes = {};
    std::function<Task<void>()> refreshTimeAway = {};
    // The viewer's own note while away today in the open shared project; none otherwise.
    std::function<std::optional<MomentumAwayNote>()> selfAwayBanner = {};
    // The Away tab's content: the same view of the signed-in user's time away that Settings
    // shows, built by the shell. It reads and follows the store itself.
    std::function<QWidget*(QWidget* parent)> awayTab = {};
    // The governed momentum presentation that replaces the screen's own layout when given;
    // without this function the momentum store is asked, with the governed read's switch.
    std::function<std::optional<MomentumGovernedPresentation>()> governedPresentation = {};

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::momentum(); }
};

}  // namespace dovede::app
