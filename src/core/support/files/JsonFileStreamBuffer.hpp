#pragma once

#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/PlatformFileStreamBuffer.hpp"
#include "core/support/types/JsonNumberLength.hpp"

namespace dovede {

// A data file's JSON text as a parser pulls it (see `PlatformFileStreamBuffer`), with the
// number bound kept as the pieces arrive: once a number runs past
// `JsonNumberLength::longestNumber` bytes, the text ends there with a byte no JSON holds,
// so every parser refuses the file as damaged before the number's text is held whole, and
// nothing more of the file is read.
class JsonFileStreamBuffer : public PlatformFileStreamBuffer {
public:
    explicit JsonFileStreamBuffer(PlatformFileStream& stream) : PlatformFileStreamBuffer(stream) {}

    // Whether the text ended at a number past the bound.
    bool numberTooLong() const { return numbers_.refused(); }

protected:
    int_type underflow() override;

private:
    JsonNumberLength::Scanner numbers_;
    bool stopGiven_ = false;
};

}  // namespace dovede
