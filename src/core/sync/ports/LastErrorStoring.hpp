#pragma once

#include <optional>
#include <string>

namespace dovede {

// The store's user-facing sentence: the last error every screen shows. Main thread only.
class LastErrorStoring {
public:
    virtual ~LastErrorStoring() = default;

    virtual const std::optional<std::string>& lastError() const = 0;
    virtual void setLastError(std::optional<std::string> message) = 0;
};

}  // namespace dovede
