#pragma once

#include <vector>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/assumptions/ReplyViewer.hpp"

namespace dovede {

// A reply viewer with the heads-up items that wait on its person, in heads-up order.
struct HeadsUpRows {
    ReplyViewer viewer;
    std::vector<HeadsUpItem> items;

    friend bool operator==(const HeadsUpRows&, const HeadsUpRows&) = default;
};

}  // namespace dovede
