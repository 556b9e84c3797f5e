#pragma once

#include <string_view>

#include "core/models/shell/NetworkPathStatus.hpp"

// The "notifying" line under a person field while a notification to that person is held
// back; the network's state only chooses its wording.
namespace dovede::NotifyingIndicatorPresentation {

inline constexpr std::string_view onlineText = "Notifying…";
inline constexpr std::string_view offlineText = "Waiting for connection…";

std::string_view text(bool isOnline);

// Only a usable path is online.
constexpr bool isOnline(NetworkPathStatus status) { return status == NetworkPathStatus::satisfied; }

}  // namespace dovede::NotifyingIndicatorPresentation
