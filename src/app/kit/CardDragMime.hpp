#pragma once

#include <QMimeData>

namespace dovede::app::CardDragMime {

// A dragged card carries its task's identifier alone, as UTF-8 text.
inline constexpr const char* format = "text/plain";

// Whether a drag may be a card's: anything else is ignored by the drop targets.
inline bool carriesCard(const QMimeData* mime) { return mime != nullptr && mime->hasFormat(format); }

}  // namespace dovede::app::CardDragMime
