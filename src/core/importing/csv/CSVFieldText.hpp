#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dovede {

// The text of every field a parse kept, in file order, each field followed by one 0x00
// byte (a file the reader accepts holds none of its own), and where every 32nd field
// starts. A field costs its text and one byte, so an empty field costs one byte where the
// file spent one on its delimiter, and finding a field skips at most 31 others.
class CSVFieldText {
public:
    static constexpr std::size_t stride = 32;

    // Room for `capacity` bytes of fields and terminators; writing more still works, at the
    // cost of a copy.
    explicit CSVFieldText(std::size_t capacity);

    // The writer's side: append bytes to the open field, then end it.
    void append(const char* bytes, std::size_t count);
    void append(char byte) { append(&byte, 1); }
    void endField();
    // Bytes in the open field so far.
    std::size_t openFieldSize() const { return size_ - openStart_; }
    std::size_t fieldCount() const { return fields_; }

    // Where field `index` (below `fieldCount()`) begins; its text ends at the next 0x00.
    const char* start(std::size_t index) const;
    static std::string_view fieldAt(const char* start);

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t openStart_ = 0;
    std::size_t fields_ = 0;
    std::vector<std::uint32_t> strideStarts_;
};

}  // namespace dovede
