#pragma once

#include <string>

namespace dovede {

// A failure of the operating system while working on a file: the errno value and the
// platform's description of it, naming the file concerned. Callers turn it into their own
// failure and usually show `description`.
struct PlatformFileError {
    int code = 0;
    std::string description;

    friend bool operator==(const PlatformFileError&, const PlatformFileError&) = default;

    // The error of a failed system call on `path`, from the errno value `code`.
    static PlatformFileError fromErrno(int code, const std::string& action, const std::string& path);
    // A refusal of ours rather than the system's: `reason` completes "Could not <action>
    // “<path>”: ", e.g. "it is a symbolic link"; `code` is the nearest errno value.
    static PlatformFileError refused(int code, const std::string& action, const std::string& path,
                                     const std::string& reason);
};

}  // namespace dovede
