#pragma once

#include <QDir>

#include "core/support/time/Instant.hpp"

namespace dovede::gallery {

// The Agents surface (lanes, stale banner, detail, stop alert, expanded sheet), the
// Connections pane (quiet, empty, failed, listed, copied, detail, disconnect question), the
// connect sheet per app and phase, and the consent review, each over a store of its own
// with scripted server answers.
bool saveAgentScreens(const QDir& folder, Instant now);

}  // namespace dovede::gallery
