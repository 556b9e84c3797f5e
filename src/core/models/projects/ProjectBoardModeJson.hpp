#pragma once

// ProjectBoardMode is written as its bare raw text; the raw-value codec of
// core/json/JsonCoding.hpp serves it. Any other text, a different capitalisation
// included, fails to decode.
#include "core/json/Codec.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
