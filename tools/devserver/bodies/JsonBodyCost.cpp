#include "devserver/bodies/JsonBodyCost.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dovede::devserver::JsonBodyCost {
namespace {

using Json = nlohmann::json;

// A heap block as glibc's allocator hands it out: the request and its size word, rounded up
// to 16 bytes, never under 32.
constexpr std::size_t block(std::size_t requested) {
    const std::size_t withHeader = requested + sizeof(std::size_t);
    const std::size_t rounded = (withHeader + 15) / 16 * 16;
    return rounded < 32 ? 32 : rounded;
}

// A text's own buffer, beyond the string object: none while it fits inline.
constexpr std::size_t textBuffer(std::size_t length) { return length > 15 ? block(length + 1) : 0; }

constexpr std::size_t valueBytes = sizeof(Json);
// An object's member: a tree node holding the key and the value (the node's links and
// colour come first).
constexpr std::size_t memberNode = block(32 + sizeof(std::string) + valueBytes);

// Counts what nlohmann's parser would allocate while building the value.
class Counter {
public:
    explicit Counter(std::size_t budget) : budget_(budget) {}

    bool null() { return value(0); }
    bool boolean(bool) { return value(0); }
    bool number_integer(Json::number_integer_t) { return value(0); }
    bool number_unsigned(Json::number_unsigned_t) { return value(0); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(0); }
    bool string(Json::string_t& text) { return value(block(sizeof(std::string)) + textBuffer(text.size())); }
    bool binary(Json::binary_t& bytes) { return value(block(sizeof(Json::binary_t)) + block(bytes.size())); }
    bool start_object(std::size_t) {
        if (!value(block(sizeof(Json::object_t)))) return false;
        inObject_.push_back(true);
        return true;
    }
    bool key(Json::string_t& name) {
        pendingKey_ = textBuffer(name.size());
        return true;
    }
    bool end_object() {
        inObject_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (!value(block(sizeof(Json::array_t)))) return false;
        inObject_.push_back(false);
        return true;
    }
    bool end_array() {
        inObject_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        invalid_ = true;
        return false;
    }

    std::size_t total() const { return total_; }
    bool over() const { return !invalid_ && total_ > budget_; }

private:
    // One value and its place: the root, an object's member node with its key, or an array
    // slot (an array's storage doubles as it grows, so a slot counts twice, which also
    // covers the copy while it moves).
    bool value(std::size_t own) {
        std::size_t place = valueBytes;
        if (!inObject_.empty()) place = inObject_.back() ? memberNode + pendingKey_ : 2 * valueBytes;
        total_ += own + place;
        return total_ <= budget_;
    }

    std::size_t budget_;
    std::size_t total_ = 0;
    std::size_t pendingKey_ = 0;
    bool invalid_ = false;
    std::vector<bool> inObject_;
};

Counter count(std::string_view text, std::size_t budget) {
    Counter counter(budget);
    Json::sax_parse(text, &counter);
    return counter;
}

}  // namespace

std::size_t allowance(std::size_t bodyBytes) {
    constexpr std::size_t perBodyByte = 8;
    constexpr std::size_t fixed = 4 * 1024 * 1024;
    return bodyBytes > (std::numeric_limits<std::size_t>::max() - fixed) / perBodyByte ? std::numeric_limits<std::size_t>::max()
                                                                                         : perBodyByte * bodyBytes + fixed;
}

bool fits(std::string_view text, std::size_t budget) { return !count(text, budget).over(); }

std::size_t estimate(std::string_view text) { return count(text, std::numeric_limits<std::size_t>::max()).total(); }

}  // namespace dovede::devserver::JsonBodyCost
