#pragma once

// Builds a JSON value from nlohmann's parser callbacks, as the library's own builder does,
// with three differences that bound what a file costs to read:
// - a string or key is taken over from the parser's buffer instead of copied, so one huge
//   string is held once by the value and not a second time beside the parser's buffer;
// - arrays and objects nested deeper than `JsonNesting::maximumDepth` stop the parse;
// - past `maximumElements` elements (each array or object, and each element after a first,
//   as `JsonNesting::extent` counts them) the parse stops, before more is built.
// For .cpp files only (pulls in nlohmann/json.hpp).

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonValues.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede::json {

class ValueBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Why the parse stopped short, when it did.
    enum class Stop { none, notJSON, tooDeep, tooManyElements };

    explicit ValueBuilder(Json& root, std::size_t maximumElements = std::numeric_limits<std::size_t>::max())
        : root_(root), maximumElements_(maximumElements) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool v) { return place(Json(v)); }
    bool number_integer(number_integer_t v) { return place(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return place(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return place(Json(v)); }
    bool string(string_t& v) { return place(Json(takeText(v))); }
    bool binary(binary_t& v) { return place(Json(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool key(string_t& k) {
        pendingKey_ = takeText(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (stop_ == Stop::none) stop_ = Stop::notJSON;
        return false;
    }

    Stop stop() const { return stop_; }

    // Strings shorter than this are copied, as the library does, so the parser keeps its
    // buffer for the next one; longer ones are taken, buffer and all.
    static constexpr std::size_t takenTextBytes = 4096;

private:
    struct Open {
        Json* value;
        bool empty;
    };

    static string_t takeText(string_t& text) {
        if (text.size() < takenTextBytes) return text;
        return std::exchange(text, string_t());
    }

    // Counts the element, as the bracket-and-comma scan does: an element after the first
    // in its array or object is one.
    bool counted() {
        if (!open_.empty()) {
            if (!open_.back().empty && ++elements_ > maximumElements_) return refuse(Stop::tooManyElements);
            open_.back().empty = false;
        }
        return true;
    }

    bool refuse(Stop why) {
        stop_ = why;
        return false;
    }

    // Puts a finished value where the parse stands; the place it takes, for a container
    // that is opened there.
    Json* put(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.get_ref<Json::array_t&>().push_back(std::move(value));
            return &parent.get_ref<Json::array_t&>().back();
        }
        // What a repeated key holds last wins, as in the library's own builder.
        Json& slot = parent.get_ref<Json::object_t&>()[std::move(pendingKey_)];
        pendingKey_.clear();
        slot = std::move(value);
        return &slot;
    }

    bool place(Json&& value) {
        if (!counted()) return false;
        put(std::move(value));
        return true;
    }

    bool open(Json::value_t kind) {
        if (open_.size() >= JsonNesting::maximumDepth) return refuse(Stop::tooDeep);
        if (!counted()) return false;
        if (++elements_ > maximumElements_) return refuse(Stop::tooManyElements);
        open_.push_back({put(Json(kind)), true});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t maximumElements_;
    std::size_t elements_ = 0;
    std::vector<Open> open_;
    string_t pendingKey_;
    Stop stop_ = Stop::none;
};

}  // namespace dovede::json
