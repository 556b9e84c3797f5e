/*
 * Gives TaskAttachment its JSON codec for files that include this header.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

DOVEDE_JSON_CODEC(dovede::TaskAttachment);
