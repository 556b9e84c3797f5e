#pragma once

// HeadsUpItemKind is written as its bare raw text; the raw-value codec of
// core/json/JsonCoding.hpp serves it.
#include "core/json/Codec.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
