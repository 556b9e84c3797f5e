#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using AttachmentBlobID = Identifier<struct AttachmentBlobIDTag>;

}  // namespace dovede
