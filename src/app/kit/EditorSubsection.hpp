#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace dovede::app {

// A titled box of editor controls: the title in 13-point bold `inkSoft`, then the content
// stacked 10 points apart in a full-width box padded by 12 points.
class EditorSubsection : public QWidget {
    Q_OBJECT

public:
    explicit EditorSubsection(const QString& title, QWidget* parent = nullptr);

    // Where the caller adds the subsection's controls.
    QVBoxLayout* contentLayout() const { return contentLayout_; }
    QWidget* box() const { return box_; }
    QLabel* title() const { return title_; }

private:
    QLabel* title_;
    QWidget* box_;
    QVBoxLayout* contentLayout_;
};

}  // namespace dovede::app
