#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dovede {

// The tabs of the Settings section, in strip order. Never written anywhere: the section
// starts on Profile each time it is entered unless a tab is asked for.
enum class DovedeSettingsTab : std::uint8_t { profile, general, connections, projects, import, teams, sync, away };

struct DovedeSettingsTabInfo {
    DovedeSettingsTab tab;
    std::string_view rawValue;
    std::string_view title;
    // The symbol's system name (the app's Symbols table maps it to a theme icon).
    std::string_view symbol;
};

inline constexpr std::array<DovedeSettingsTabInfo, 8> dovedeSettingsTabs{{
    {DovedeSettingsTab::profile, "profile", "Profile", "person"},
    {DovedeSettingsTab::general, "general", "General", "gearshape"},
    {DovedeSettingsTab::connections, "connections", "Connections", "link"},
    {DovedeSettingsTab::projects, "projects", "Projects", "square.stack"},
    {DovedeSettingsTab::import, "import", "Import", "square.and.arrow.down"},
    {DovedeSettingsTab::teams, "teams", "Teams", "person.2"},
    {DovedeSettingsTab::sync, "sync", "Sync", "arrow.triangle.2.circlepath"},
    {DovedeSettingsTab::away, "away", "Away", "airplane"},
}};

inline const DovedeSettingsTabInfo& settingsTabInfo(DovedeSettingsTab tab) {
    return dovedeSettingsTabs[static_cast<std::size_t>(tab)];
}

// A raw value that names no tab gives none.
inline std::optional<DovedeSettingsTab> settingsTab(std::string_view rawValue) {
    for (const auto& info : dovedeSettingsTabs) {
        if (info.rawValue == rawValue) return info.tab;
    }
    return std::nullopt;
}

// The kind of machine device-dependent settings sentences speak of; this application
// always runs as a computer.
enum class SettingsDevice : std::uint8_t { computer };
inline constexpr std::string_view settingsDeviceNoun(SettingsDevice) { return "computer"; }

}  // namespace dovede
