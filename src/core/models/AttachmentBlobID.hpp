#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using AttachmentBlobID = Identifier<struct AttachmentBlobIDTag>;

}  // namespace dovede
