#pragma once

#include <functional>

namespace dovede {

// Asked by every import step that scans rows or destinations, only during the call: a yes
// ends the step with its `cancelled` failure and no partial result.
using ImportCancelTest = std::function<bool()>;

// The cancel test of the forms without one.
inline bool importNeverCancels() { return false; }

}  // namespace dovede
