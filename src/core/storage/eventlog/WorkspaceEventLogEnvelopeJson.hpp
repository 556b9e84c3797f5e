/*
 * Declares the codec that turns the event log envelope into JSON and back.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceEventLogEnvelope);
