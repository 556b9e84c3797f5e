#pragma once

#include <QWidget>

#include <vector>

#include "core/models/assumptions/AssumptionThreadEntryProjection.hpp"
#include "core/support/time/Instant.hpp"

class QVBoxLayout;

namespace dovede::app {

// The "Thread" section of an assumption: who said what and how long ago, oldest first.
// Rows take the height their text needs. An empty thread hides the section together with
// the divider that stands above it, so no separator is left over the decision.
class HeadsUpThreadSection : public QWidget {
    Q_OBJECT

public:
    // Adds a divider and the section to `column`, both hidden until there are entries.
    static HeadsUpThreadSection* addTo(QVBoxLayout* column, QWidget* parent);

    void setEntries(const std::vector<AssumptionThreadEntryProjection>& entries, Instant now);

    QWidget* divider() const { return divider_; }
    const std::vector<AssumptionThreadEntryProjection>& entries() const { return entries_; }

private:
    HeadsUpThreadSection(QWidget* divider, QWidget* parent);

    QWidget* divider_;
    QVBoxLayout* rows_;
    std::vector<AssumptionThreadEntryProjection> entries_;
    Instant now_;
    bool shown_ = false;
};

}  // namespace dovede::app
