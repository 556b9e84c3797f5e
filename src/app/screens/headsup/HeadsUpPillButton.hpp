#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

namespace dovede::app {

// A rounded text button of the heads-up toolbar: a tab of the tab switch or a kind chip.
// Its colours and weight change with whether it is the chosen one.
class HeadsUpPillButton : public QPushButton {
    Q_OBJECT

public:
    struct Look {
        QFont font;
        QFont chosenFont;
        QColor text;
        QColor chosenText;
        QColor fill;
        QColor chosenFill;
        QMargins padding;
        double radius = 16;
    };

    HeadsUpPillButton(Look look, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    bool chosen_ = false;
};

}  // namespace dovede::app
