#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using AttachmentID = Identifier<struct AttachmentIDTag>;

}  // namespace dovede
