#pragma once

#include <functional>

namespace dovede {

// A unit of work handed to a queue, timer or worker. Move-only, so that closures may carry
// results and other move-only values; copyable lambdas convert to it as well.
using Closure = std::move_only_function<void()>;

}  // namespace dovede
