#pragma once

#include <string>

#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/session/ImportSessionState.hpp"
#include "core/importing/settings/ImportSettingsStateProjection.hpp"

// Every word, count and progress line the Import pane shows, from the session state alone.
// Numbers are plain decimals without grouping.
namespace dovede::ImportSettingsProjection {

ImportSettingsStateProjection project(const ImportSessionState& state);

// The sentence of a problem, then its row and its limit when it has them.
std::string problemMessage(const ImportProblem& problem);

}  // namespace dovede::ImportSettingsProjection
