/*
 * Hands each piece of the stream to the parser in place as the get area, without a copy, and
 * reports both the end of the file and a failed read as eof, so only `failure` tells the two
 * apart.
 */
#include "core/support/files/PlatformFileStreamBuffer.hpp"

#include <utility>

namespace dovede {

void PlatformFileStreamBuffer::drain() {
    // `underflow` returns the current byte without reading while the get area holds any, so the
    // area is emptied before every call.
    setg(nullptr, nullptr, nullptr);
    while (underflow() != traits_type::eof()) setg(nullptr, nullptr, nullptr);
}

PlatformFileStreamBuffer::int_type PlatformFileStreamBuffer::underflow() {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (finished_) return traits_type::eof();
    auto piece = stream_.next();
    if (!piece) {
        failure_ = std::move(piece.error());
        finished_ = true;
        return traits_type::eof();
    }
    if (piece->empty()) {
        finished_ = true;
        return traits_type::eof();
    }
    // The stream buffer's interface takes mutable pointers; the parser only reads.
    char* begin = const_cast<char*>(piece->data());
    setg(begin, begin, begin + piece->size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace dovede
