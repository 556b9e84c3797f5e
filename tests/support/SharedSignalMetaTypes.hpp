#pragma once

#include <optional>

#include <QMetaType>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/blockers/BlockerKind.hpp"

// Signal argument types that more than one widget test reads through a signal spy. Each is
// declared once, here, so that those tests compile together in one batch.
Q_DECLARE_METATYPE(std::optional<dovede::BlockerKind>)
Q_DECLARE_METATYPE(dovede::AssumptionID)
