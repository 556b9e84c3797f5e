#pragma once

#include <QWidget>

#include "app/screens/headsup/HeadsUpStores.hpp"

class QScrollArea;

#include <optional>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/projections/headsup/HeadsUpInspectorRoute.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::app {

class HeadsUpInspectorPane;

// The column beside the list: a scrolling card holding the inspector of the selected item
// (an assumption, a blocker or a challenge, as the snapshot holds it now), or "Nothing
// selected". The typed text is the screen's; the inspector shows it and reports edits.
class HeadsUpInspector : public QWidget {
    Q_OBJECT

public:
    explicit HeadsUpInspector(const HeadsUpStores& stores, QWidget* parent = nullptr);

    // Re-reads the snapshot for the item; a different route builds a new inspector, the
    // same one refreshes in place.
    void showItem(const std::optional<HeadsUpItem>& item, const QString& reason);
    HeadsUpInspectorPane* pane() const { return pane_; }
    // The inspector's controls took the place of others just now, without the person
    // choosing the row they are for: a press on one counts only once the moment has passed.
    void holdPresses();
    // The person chose the row shown: her presses count at once.
    void releasePresses() { movedAt_.reset(); }
    const HeadsUpInspectorRoute& route() const { return route_; }

Q_SIGNALS:
    void reasonEdited(const QString& reason);

private:
    HeadsUpStores stores_;
    QWidget* card_;
    QScrollArea* scroll_;
    HeadsUpInspectorPane* pane_ = nullptr;
    HeadsUpInspectorRoute route_;
    bool shown_ = false;
    std::optional<Instant> movedAt_;
};

}  // namespace dovede::app
