/*
 * Pairs an error code with a ready sentence whose reason comes from strerror or from the caller.
 */
#include "core/support/files/PlatformFileError.hpp"

#include <cstring>

namespace dovede {

PlatformFileError PlatformFileError::fromErrno(int code, const std::string& action, const std::string& path) {
    return PlatformFileError{code, "Could not " + action + " \u201c" + path + "\u201d: " + std::strerror(code) + "."};
}

PlatformFileError PlatformFileError::refused(int code, const std::string& action, const std::string& path,
                                             const std::string& reason) {
    // `reason` must come without its closing full stop, since one is added here.
    return PlatformFileError{code, "Could not " + action + " \u201c" + path + "\u201d: " + reason + "."};
}

}  // namespace dovede
