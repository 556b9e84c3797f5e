#include "devserver/front/SignInTurnKey.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>

#include "core/support/text/EmailAddress.hpp"

namespace dovede::devserver::SignInTurnKey {
namespace {

// Finds the string value of one top-level field and stops there; keeps nothing else.
class TopLevelField final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopLevelField(std::string_view name) : name_(name) {}

    std::string value;
    bool found = false;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& text) override {
        if (depth_ == 1 && wanted_) {
            value = std::move(text);
            found = true;
            // Stops the parse: nothing after it matters.
            return false;
        }
        return scalar();
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        wanted_ = depth_ == 1 && name == name_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool scalar() {
        wanted_ = false;
        return true;
    }
    bool open() {
        // A field whose value is an object or a list is not the text.
        wanted_ = false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::string_view name_;
    std::size_t depth_ = 0;
    bool wanted_ = false;
};

std::string field(std::string_view body, std::string_view name) {
    TopLevelField reader(name);
    nlohmann::json::sax_parse(body.begin(), body.end(), &reader, nlohmann::json::input_format_t::json, false);
    return reader.found ? reader.value : std::string();
}

}  // namespace

std::string of(std::string_view routedPath, std::string_view body) {
    if (routedPath == "/api/v1/auth/login" || routedPath == "/api/v1/auth/signup") {
        const std::string email = EmailAddress::normalized(field(body, "email"));
        return email.empty() ? std::string() : "account " + email;
    }
    if (routedPath == "/api/v1/auth/refresh") {
        const std::string token = field(body, "refresh_token");
        // The token's own bytes are its owner's secret: the key holds only a digest of them.
        return token.empty() ? std::string() : "session " + std::to_string(std::hash<std::string>{}(token));
    }
    return {};
}

}  // namespace dovede::devserver::SignInTurnKey
