#pragma once

#include "core/support/concurrency/TaskRunning.hpp"

namespace dovede::testing {

// Tests run their tasks to the end the way command-line programs do.
using dovede::runToEnd;

}  // namespace dovede::testing
