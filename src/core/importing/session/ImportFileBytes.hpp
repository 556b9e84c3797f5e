#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace dovede {

// The content of one chosen file: one immutable buffer shared by every copy, so a 25 MiB
// export travels through events, states and effects without being copied.
class ImportFileBytes {
public:
    ImportFileBytes() : bytes_(std::make_shared<const std::string>()) {}
    explicit ImportFileBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}

    std::string_view view() const { return *bytes_; }
    std::size_t size() const { return bytes_->size(); }
    // True when both copies hold the very same buffer.
    bool sharesBufferWith(const ImportFileBytes& other) const { return bytes_ == other.bytes_; }

    friend bool operator==(const ImportFileBytes& a, const ImportFileBytes& b) {
        return a.bytes_ == b.bytes_ || *a.bytes_ == *b.bytes_;
    }

private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace dovede
