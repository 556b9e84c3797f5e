#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QLabel;

namespace dovede::app {

class ElidedTextLabel;

// The block shown in place of an empty list: a symbol in a 42-point washed square, a
// title and a detail of at most three lines, all aligned to the leading edge.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& title, const QString& detail, std::string systemImage, QWidget* parent = nullptr);

    QLabel* icon() const { return icon_; }
    QLabel* title() const { return title_; }
    ElidedTextLabel* detail() const { return detail_; }

private:
    QLabel* icon_;
    QLabel* title_;
    ElidedTextLabel* detail_;
};

}  // namespace dovede::app
