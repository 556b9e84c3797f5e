#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace dovede::app {

class ShellCard;

// The frame of the signed-out screens: the backdrop over the whole window and, centred
// on it, a card 360 points wide whose rows start with the "Dovede" title and a subtitle.
// The card is centred as it stands without a sentence in its error lines: each keeps one
// line's room while empty, and a longer sentence lengthens the card downwards, so a
// sentence appearing or going away never moves the card or the fields on it.
class SignInCardScreen : public QWidget {
    Q_OBJECT

public:
    explicit SignInCardScreen(QWidget* parent = nullptr);

    QLabel* subtitle() const { return subtitle_; }
    // The card's rows below the header, 18 points apart.
    QVBoxLayout* rows() const { return rows_; }
    // A label for a sentence of the system, wrapping over as many lines as it needs; it
    // keeps one line's room while hidden.
    QLabel* errorLabel(QWidget* parent);
    // The plain text button under the controls, centred across the card.
    static QWidget* textButton(const QString& objectName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the card's top where the card would be centred with empty error lines.
    void placeCard();

    ShellCard* card_;
    QLabel* subtitle_;
    QVBoxLayout* rows_;
    QGridLayout* outer_;
    std::vector<QLabel*> errorLines_;
};

}  // namespace dovede::app
