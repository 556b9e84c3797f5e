#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using AttachmentID = Identifier<struct AttachmentIDTag>;

}  // namespace dovede
