/*
 * Picks one of two fixed wordings for the notifying line by one flag.
 */
#include "core/projections/shell/NotifyingIndicatorPresentation.hpp"

namespace dovede::NotifyingIndicatorPresentation {

std::string_view text(bool isOnline) { return isOnline ? onlineText : offlineText; }

}  // namespace dovede::NotifyingIndicatorPresentation
