#pragma once

#include <QPushButton>

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class ProgressSpinner;

// The sign-in screens' wide button: white text on the accent when enabled and on the faint
// ink when not, a rounded rectangle of radius 18, and a small spinner before the title
// while its work runs.
class SignInPrimaryButton : public QPushButton {
    Q_OBJECT

public:
    SignInPrimaryButton(Scheduler& scheduler, QWidget* parent = nullptr);

    void setWorking(bool working);
    bool isWorking() const { return working_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    ProgressSpinner* spinner_;
    bool working_ = false;
};

}  // namespace dovede::app
