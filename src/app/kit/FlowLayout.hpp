#pragma once

#include <QList>
#include <QWidget>

namespace dovede::app {

// A single row of items `spacing` points apart, centred vertically, on the leading side
// of the full width. It never wraps: items that do not fit are cut at the trailing edge.
class FlowLayout : public QWidget {
    Q_OBJECT

public:
    explicit FlowLayout(double spacing, QWidget* parent = nullptr);

    void addItem(QWidget* item);
    // Removes and deletes every item.
    void clear();
    int count() const { return static_cast<int>(items_.size()); }
    const QList<QWidget*>& items() const { return items_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int spacing_;
    QList<QWidget*> items_;
};

}  // namespace dovede::app
