#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/kit/sheets/KitSheet.hpp"

#include "app/screens/sync/SyncStatusPanel.hpp"

class QPushButton;

namespace dovede::app {

// The sync status panel in a sheet over the window, opened from the freshness chip until
// the settings window hosts the panel. It follows the store while open.
class SyncStatusSheet : public KitSheet {
    Q_OBJECT

public:
    SyncStatusSheet(const SyncStatusStores& stores, std::optional<std::string> accountEmail, std::string deviceNoun,
                    QWidget* parent = nullptr);

    SyncStatusPanel* panel() const { return panel_; }
    // Re-reads the store.
    void refresh();

    static constexpr int sheetWidth = 520;
    // How the application names this computer in the panel's local labels.
    static constexpr std::string_view deviceNoun = "computer";

private:
    SyncStatusPanel* panel_;
    QPushButton* done_;
};

}  // namespace dovede::app
