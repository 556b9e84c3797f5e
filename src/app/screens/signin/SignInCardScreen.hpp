#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace dovede::app {

class ShellCard;

// The frame of the signed-out screens: the backdrop over the whole window and, centred
// on it, a card 360 points wide whose rows start with the "Dovede" title and a subtitle.
class SignInCardScreen : public QWidget {
    Q_OBJECT

public:
    explicit SignInCardScreen(QWidget* parent = nullptr);

    QLabel* subtitle() const { return subtitle_; }
    // The card's rows below the header, 18 points apart.
    QVBoxLayout* rows() const { return rows_; }
    // A label for a sentence of the system, wrapping over as many lines as it needs.
    static QLabel* errorLabel(QWidget* parent);
    // The plain text button under the controls, centred across the card.
    static QWidget* textButton(const QString& objectName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShellCard* card_;
    QLabel* subtitle_;
    QVBoxLayout* rows_;
};

}  // namespace dovede::app
