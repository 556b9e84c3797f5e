#pragma once

// WorkLane is written as its bare raw text; the raw-value codec of core/json/JsonCoding.hpp
// serves it, so there is nothing to declare here beyond the type itself.
#include "core/json/Codec.hpp"
#include "core/models/board/WorkLane.hpp"
