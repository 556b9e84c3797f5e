#pragma once

#include <QWidget>

#include "core/models/connections/AgentConnectionClientKind.hpp"

class QPainter;

namespace dovede::app {

// The square monogram tile that stands for an AI app in the Connections pane: "Cl", "GP",
// "Cx", or "…" for other apps, on the quiet fill (or a white wash on the accent of a
// selected row), with a faint outline. Decorative: hidden from assistive technology.
class AppTile : public QWidget {
public:
    AppTile(AgentConnectionClientKind kind, int size, QWidget* parent = nullptr);

    void setKind(AgentConnectionClientKind kind);
    static QString monogram(AgentConnectionClientKind kind);
    // Draws a tile of `size` with its top left corner at `origin`.
    static void paint(QPainter& painter, QPointF origin, AgentConnectionClientKind kind, double size, bool onAccent,
                      double opacity = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgentConnectionClientKind kind_;
    int size_;
};

}  // namespace dovede::app
