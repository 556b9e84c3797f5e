#pragma once

#include <sys/stat.h>

namespace dovede::testing {

// Sets the process umask for the fixture's life: a test of the modes files are created with
// runs under the loosest umask, where only the code's own choice keeps them private.
class ProcessUmask {
public:
    explicit ProcessUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ProcessUmask() { ::umask(previous_); }
    ProcessUmask(const ProcessUmask&) = delete;
    ProcessUmask& operator=(const ProcessUmask&) = delete;

private:
    mode_t previous_;
};

}  // namespace dovede::testing
