#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Which fields the blocker section shows under its kind menu, and the prompt of the
// "What" field when it shows.
struct BlockerEditorFields {
    bool showsWhat = false;
    bool showsWho = false;
    std::string whatPrompt;

    friend bool operator==(const BlockerEditorFields&, const BlockerEditorFields&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(showsWhat, showsWho, whatPrompt).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerEditorFields);
