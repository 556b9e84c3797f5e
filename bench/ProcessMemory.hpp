#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace dovede::bench {

// A field of this process's /proc/self/status in MiB: "VmRSS" (resident now) or "VmHWM"
// (the high-water mark since the last resetPeak). 0 when the field is missing.
inline double statusMiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':') {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// Starts the high-water mark again from the present resident size, so what was built
// before a measured step does not hide the step's own peak.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace dovede::bench
