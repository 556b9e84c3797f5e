#pragma once

#include <QWidget>

#include <functional>
#include <span>

#include "core/models/board/DropItem.hpp"

class QLabel;
class QMimeData;

namespace dovede::app {

// The foot of the Done lane that takes a completed card dropped on it: "Drop to delete"
// under a trash symbol in a dashed outline, turning critical while a drag hovers over it.
// A drop here is the zone's alone; the lane under it does not also receive it.
class DeleteCompletedDropZone : public QWidget {
    Q_OBJECT

public:
    using DropHandler = std::function<void(std::span<const DropItem>)>;

    explicit DeleteCompletedDropZone(DropHandler onDrop, QWidget* parent = nullptr);

    bool isTargeted() const { return isTargeted_; }
    // What a drop of `mime` here does, also reached by a real drop.
    void handleDrop(const QMimeData& mime);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);
    void applyLook();

    DropHandler onDrop_;
    QLabel* symbol_;
    QLabel* text_;
    bool isTargeted_ = false;
};

}  // namespace dovede::app
