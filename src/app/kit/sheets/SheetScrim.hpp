#pragma once

#include <QWidget>

namespace dovede::app {

// The dimmed layer laid over a window while a sheet stands over it. It covers the whole
// window and follows its size; the window under it takes no clicks through it.
class SheetScrim final : public QWidget {
public:
    explicit SheetScrim(QWidget* window);

    // Over the whole window, above everything in it.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace dovede::app
