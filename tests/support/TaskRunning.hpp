#pragma once

#include "core/support/TaskRunning.hpp"

namespace dovede::testing {

// Tests run their tasks to the end the way command-line programs do.
using dovede::runToEnd;

}  // namespace dovede::testing
