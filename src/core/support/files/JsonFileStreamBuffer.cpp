#include "core/support/files/JsonFileStreamBuffer.hpp"

#include <string_view>

namespace dovede {

namespace {

// Ends the text where a number ran too long: outside a string, no JSON value starts with
// it or continues with it.
char stopByte = '#';

}  // namespace

JsonFileStreamBuffer::int_type JsonFileStreamBuffer::underflow() {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (numbers_.refused()) {
        if (stopGiven_) return traits_type::eof();
        stopGiven_ = true;
        setg(&stopByte, &stopByte, &stopByte + 1);
        return traits_type::to_int_type(stopByte);
    }
    const int_type next = PlatformFileStreamBuffer::underflow();
    if (traits_type::eq_int_type(next, traits_type::eof())) return next;
    const std::string_view piece(gptr(), static_cast<std::size_t>(egptr() - gptr()));
    const std::size_t kept = numbers_.scan(piece);
    if (kept == piece.size()) return next;
    if (kept > 0) {
        setg(eback(), gptr(), gptr() + kept);
        return next;
    }
    stopGiven_ = true;
    setg(&stopByte, &stopByte, &stopByte + 1);
    return traits_type::to_int_type(stopByte);
}

}  // namespace dovede
