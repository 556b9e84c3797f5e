#pragma once

#include <QString>

#include <string_view>

namespace dovede::app {

// The core's UTF-8 text as a QString.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace dovede::app
