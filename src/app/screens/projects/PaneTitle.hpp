#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace dovede::app {

// The title block of the Projects pane's detail areas: a title of at most two lines over
// a subtitle that wraps and is never cut.
class PaneTitle : public QWidget {
    Q_OBJECT

public:
    PaneTitle(const std::string& title, const std::string& subtitle, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
};

}  // namespace dovede::app
