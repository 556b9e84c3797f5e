#pragma once

#include <functional>
#include <memory>

namespace dovede {

// The account's current workspace-server client, seen through the one area port a feature
// store uses; handed to the store at assembly. The account makes a new client when a session
// starts on another server, so the store asks at each operation instead of keeping one, and
// an answer counts only while the source still gives the client that sent the request. Null
// while no server is known.
template <typename Port>
using AreaClientSource = std::function<std::shared_ptr<Port>()>;

}  // namespace dovede
