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
    // Empties the sentence once the server has answered well (a read, or a write it took);
    // while a typed write of the open project is still owed, the sentence says so instead.
    virtual void clearLastErrorKeepingOwedWrites() { setLastError(std::nullopt); }
};

}  // namespace dovede
