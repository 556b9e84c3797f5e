#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/screens/headsup/HeadsUpStores.hpp"
#include "core/projections/blockers/LinkedTaskContext.hpp"

namespace dovede::app {

// The tasks an item is linked to, one card each, and how many more are private to the
// viewer. Read-only.
class LinkedTaskContextSection : public QWidget {
    Q_OBJECT

public:
    LinkedTaskContextSection(const std::optional<QString>& title, const LinkedTaskContext& context,
                             const HeadsUpStores& stores, QWidget* parent = nullptr);
};

}  // namespace dovede::app
