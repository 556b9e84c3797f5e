#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the platform knows of a file's content type: its identifier, its MIME type when it
// has one, and which of the broad families the attachment previews care about it belongs
// to.
struct UniformType {
    std::string identifier;
    std::optional<std::string> preferredMIMEType;
    bool conformsToImage = false;
    bool conformsToPDF = false;
    bool conformsToPlainText = false;
    bool conformsToText = false;

    friend bool operator==(const UniformType&, const UniformType&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(identifier, preferredMIMEType, conformsToImage, conformsToPDF, conformsToPlainText, conformsToText)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::UniformType);
