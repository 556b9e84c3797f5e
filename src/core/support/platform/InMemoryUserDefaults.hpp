/*
 * Keeps settings in one ordered map that lives as long as the object. Text and flags share the
 * same key space, and each getter answers only when the stored value has its own type.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede {

// Settings held in memory only, for tests and for runs that must leave nothing behind.
class InMemoryUserDefaults final : public UserDefaultsStoring {
public:
    std::optional<std::string> string(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::nullopt;
        // A key that holds a flag reads as absent here, just like a key that was never set.
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
        return std::nullopt;
    }
    void setString(std::string_view key, std::string value) override { values_[std::string(key)] = std::move(value); }
    std::optional<bool> boolean(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::nullopt;
        if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
        return std::nullopt;
    }
    void setBool(std::string_view key, bool value) override { values_[std::string(key)] = value; }
    void remove(std::string_view key) override { values_.erase(std::string(key)); }

private:
    // One value per key: setting a flag under a key that held text replaces the text.
    std::map<std::string, std::variant<std::string, bool>> values_;
};

}  // namespace dovede
