#include "devserver/bodies/JsonTopLevelFields.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <unordered_set>
#include <utility>

namespace dovede::devserver::JsonTopLevelFields {
namespace {

// Reads the top-level object's field names and the text of one of them; keeps nothing
// else. Stops at the first name given twice.
class TopLevelReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopLevelReader(std::string_view wanted) : wanted_(wanted) {}

    std::optional<std::string> value;
    bool repeated = false;
    bool failed = false;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& text) override {
        if (depth_ == 1 && takes_) value = std::move(text);
        return scalar();
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        takes_ = !wanted_.empty() && name == wanted_;
        if (!names_.insert(std::move(name)).second) {
            repeated = true;
            // Stops the parse: the body is refused whatever follows.
            return false;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed = true;
        return false;
    }

private:
    bool scalar() {
        takes_ = false;
        return true;
    }
    bool open() {
        // A field whose value is an object or a list is not text.
        takes_ = false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::string_view wanted_;
    std::size_t depth_ = 0;
    bool takes_ = false;
    std::unordered_set<std::string> names_;
};

TopLevelReader read(std::string_view body, std::string_view wanted) {
    TopLevelReader reader(wanted);
    nlohmann::json::sax_parse(body.begin(), body.end(), &reader, nlohmann::json::input_format_t::json, false);
    return reader;
}

}  // namespace

bool namesAFieldTwice(std::string_view body) { return read(body, {}).repeated; }

std::optional<std::string> text(std::string_view body, std::string_view name) {
    TopLevelReader reader = read(body, name);
    if (reader.repeated || reader.failed) return std::nullopt;
    return std::move(reader.value);
}

}  // namespace dovede::devserver::JsonTopLevelFields
