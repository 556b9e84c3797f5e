/*
 * Gives WorkspaceCommand its JSON codec by invoking the DOVEDE_JSON_CODEC macro.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceCommand);
