#pragma once

#include "core/support/identity/KeyedTextHash.hpp"

namespace dovede::devserver {

// The server's sets and maps of client text (field names, event and command ids, paths) hash
// it as the core hashes identifiers: under the key drawn when the process starts.
using KeyedTextHash = dovede::KeyedTextHash;

}  // namespace dovede::devserver
