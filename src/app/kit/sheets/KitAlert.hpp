#pragma once

#include <QList>
#include <QString>

#include "app/kit/sheets/KitSheet.hpp"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace dovede::app {

// A question or notice over the window in the kit's look: a title, a message that wraps as
// far as it needs, an optional control (a note field), and a row of the kit's buttons with
// the cancelling one first. Every text is plain text, since titles and messages carry
// names people typed. Pressing any of its buttons closes it: a cancelling one as rejected,
// the others as accepted; `clickedButton()` tells which. The first confirming button is the
// default (Return from anywhere but another button) unless another is set; a destructive or
// irreversible one never is, so a stray Return never does what cannot be undone: only
// Return or Space on that button itself, with the ring on it, does. A cancelling one
// answers Escape.
class KitAlert : public KitSheet {
    Q_OBJECT
public:
    enum class Role {
        confirm,      // the accent-filled button that does what was asked
        irreversible, // a confirm drawn as one for what cannot be undone; never the default
        destructive,  // a confirm drawn in the critical colour; never the default
        cancel,       // leaves everything as it was
    };

    KitAlert(const QString& title, const QString& message, QWidget* parent);

    QPushButton* addButton(const QString& text, Role role, const char* objectName = nullptr);
    // A control between the message and the buttons.
    void addControl(QWidget* control);

    QString text() const;
    QString informativeText() const;
    void setInformativeText(const QString& message);
    QAbstractButton* clickedButton() const { return clicked_; }

    static constexpr int alertWidth = 420;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* column_;
    QLabel* title_;
    QLabel* message_;
    QHBoxLayout* buttons_;
    QList<QPushButton*> confirms_;
    QAbstractButton* clicked_ = nullptr;
};

}  // namespace dovede::app
