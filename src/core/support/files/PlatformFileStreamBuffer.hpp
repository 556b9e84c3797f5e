#pragma once

#include <optional>
#include <streambuf>

#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFileStream.hpp"

namespace dovede {

// A data file's bytes as a parser pulls them through an `std::istream`, one piece of the
// stream at a time, so that the whole text is never held. A parser reads a stream buffer
// byte by byte through its inline fast path (a pointer compared and bumped) and calls
// `underflow` only once per piece. A failed read ends the input; the failure is kept for
// the caller, which reports it before anything the parser made of the bytes.
class PlatformFileStreamBuffer : public std::streambuf {
public:
    explicit PlatformFileStreamBuffer(PlatformFileStream& stream) : stream_(stream) {}

    // Reads what is left, so that a read failure after the point where the parser stopped
    // is still found.
    void drain();

    const std::optional<PlatformFileError>& failure() const { return failure_; }

protected:
    int_type underflow() override;

private:
    PlatformFileStream& stream_;
    bool finished_ = false;
    std::optional<PlatformFileError> failure_;
};

}  // namespace dovede
