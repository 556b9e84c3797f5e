#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede {

// Small settings that survive a restart, kept by key. The application keeps them in a
// file of its own; tests use an in-memory store.
class UserDefaultsStoring {
public:
    virtual ~UserDefaultsStoring() = default;

    virtual std::optional<std::string> string(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string value) = 0;
    virtual std::optional<bool> boolean(std::string_view key) const = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void remove(std::string_view key) = 0;
};

}  // namespace dovede
