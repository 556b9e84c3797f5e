#pragma once

// Reading a large document whose top level is an object as nlohmann's SAX parser hands it
// over, without building the document. For .cpp files only (pulls in nlohmann/json.hpp).
//
// The members named as built are built as JSON values; the elements of the array under the
// streamed member are built one at a time and handed over, each dropped before the next is
// built; every other member is skipped as it streams by, whatever it holds, so a file of
// unknown members costs the parser's buffers and nothing more. A streamed member that is
// not an array, or a top level that is not an object, is built whole, for the caller's
// decoding to fail on as a whole-document decoding would. What a repeated key holds last
// wins, as in a parsed document.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/JsonValues.hpp"
#include "core/json/ValueBuilder.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede::json {

class StreamedObjectReader {
public:
    struct Members {
        // Built whole.
        std::vector<std::string> built;
        // Its array's elements are handed to `element` one at a time.
        std::string streamed;
        // Called where the streamed member begins (again if its key repeats): what the
        // elements made so far is dropped.
        std::function<void()> streamBegins;
        std::function<void(Json& element)> element;
    };

    explicit StreamedObjectReader(Members members) : members_(std::move(members)), builtValues_(members_.built.size()) {}

    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() {
        return value([](DomParser& p) { return p.null(); });
    }
    bool boolean(bool v) {
        return value([v](DomParser& p) { return p.boolean(v); });
    }
    bool number_integer(number_integer_t v) {
        return value([v](DomParser& p) { return p.number_integer(v); });
    }
    bool number_unsigned(number_unsigned_t v) {
        return value([v](DomParser& p) { return p.number_unsigned(v); });
    }
    bool number_float(number_float_t v, const string_t& s) {
        return value([v, &s](DomParser& p) { return p.number_float(v, s); });
    }
    bool string(string_t& v) {
        return value([&v](DomParser& p) { return p.string(v); });
    }
    bool binary(binary_t& v) {
        return value([&v](DomParser& p) { return p.binary(v); });
    }

    bool start_object(std::size_t size) {
        if (!enterLevel()) return false;
        if (target_ != Target::none) return forward([size](DomParser& p) { return p.start_object(size); }, +1);
        if (where_ == Where::start) {
            where_ = Where::topObject;
            topIsObject_ = true;
            return true;
        }
        return value([size](DomParser& p) { return p.start_object(size); }, +1);
    }
    bool key(string_t& k) {
        if (target_ != Target::none) return forward([&k](DomParser& p) { return p.key(k); }, 0);
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() {
        --nesting_;
        if (target_ != Target::none) return forward([](DomParser& p) { return p.end_object(); }, -1);
        where_ = Where::done;
        return true;
    }
    bool start_array(std::size_t size) {
        if (!enterLevel()) return false;
        if (target_ != Target::none) return forward([size](DomParser& p) { return p.start_array(size); }, +1);
        if (where_ == Where::topObject && pendingKey_ == members_.streamed) {
            beginStream();
            where_ = Where::streamedArray;
            return true;
        }
        return value([size](DomParser& p) { return p.start_array(size); }, +1);
    }
    bool end_array() {
        --nesting_;
        if (target_ != Target::none) return forward([](DomParser& p) { return p.end_array(); }, -1);
        where_ = Where::topObject;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // Whether the top level was an object; when it was not, the value it was.
    bool topIsObject() const { return topIsObject_; }
    const Json& topValue() const { return topValue_; }
    // The built member `key` (one of `Members::built`), absent when the document lacks it.
    std::optional<Json>& built(std::string_view key) {
        for (std::size_t i = 0; i < members_.built.size(); ++i) {
            if (members_.built[i] == key) return builtValues_[i];
        }
        return missing_;
    }
    // Whether the streamed member was met, and its value when it was not an array.
    bool streamedSeen() const { return streamedSeen_; }
    std::optional<Json>& streamedValue() { return streamedValue_; }

private:
    // Takes long strings over from the parser rather than copying them.
    using DomParser = ValueBuilder;
    enum class Where { start, topObject, streamedArray, done };
    enum class Target { none, topValue, builtMember, streamedValue, element, skipped };

    // The nesting bound of `JsonNesting`, kept while the text streams by: no value deeper
    // than it is ever built.
    bool enterLevel() { return ++nesting_ <= JsonNesting::maximumDepth; }

    void beginStream() {
        streamedSeen_ = true;
        streamedValue_.reset();
        if (members_.streamBegins) members_.streamBegins();
    }

    // A value arriving where no value is being built: decide what it is for, then build it.
    template <typename Call>
    bool value(Call&& call, int depthChange = 0) {
        if (target_ != Target::none) return forward(std::forward<Call>(call), depthChange);
        switch (where_) {
            case Where::start: target_ = Target::topValue; break;
            case Where::streamedArray: target_ = Target::element; break;
            case Where::topObject:
                target_ = Target::skipped;
                if (pendingKey_ == members_.streamed) {
                    beginStream();
                    target_ = Target::streamedValue;
                }
                for (std::size_t i = 0; i < members_.built.size(); ++i) {
                    if (members_.built[i] == pendingKey_) {
                        target_ = Target::builtMember;
                        builtIndex_ = i;
                    }
                }
                break;
            case Where::done: return false;
        }
        building_ = Json();
        if (target_ != Target::skipped) builder_.emplace(building_);
        depth_ = 0;
        return forward(std::forward<Call>(call), depthChange);
    }

    template <typename Call>
    bool forward(Call&& call, int depthChange) {
        if (target_ != Target::skipped && !call(*builder_)) return false;
        depth_ += depthChange;
        if (depth_ == 0) finish();
        return true;
    }

    void finish() {
        const Target target = std::exchange(target_, Target::none);
        builder_.reset();
        switch (target) {
            case Target::topValue: topValue_ = std::move(building_); break;
            case Target::builtMember: builtValues_[builtIndex_] = std::move(building_); break;
            case Target::streamedValue: streamedValue_ = std::move(building_); break;
            case Target::element:
                members_.element(building_);
                building_ = Json();
                break;
            case Target::none:
            case Target::skipped: break;
        }
    }

    Members members_;
    std::size_t nesting_ = 0;
    Where where_ = Where::start;
    bool topIsObject_ = false;
    std::string pendingKey_;

    Target target_ = Target::none;
    Json building_;
    std::optional<DomParser> builder_;
    int depth_ = 0;
    std::size_t builtIndex_ = 0;

    Json topValue_;
    std::vector<std::optional<Json>> builtValues_;
    std::optional<Json> missing_;
    bool streamedSeen_ = false;
    std::optional<Json> streamedValue_;
};

}  // namespace dovede::json
