#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QPushButton;
class QScrollArea;

namespace dovede::app {

class SheetFocusRing;
class SheetScrim;

// A sheet over the window: opened with open(), drawn inside the window it belongs to (a
// child of that window, so no window manager frames it), centred over it with the window
// dimmed behind, on the kit's canvas. While it is open nothing behind it takes a click, a
// key, the focus or a shortcut. Its height follows its content up to the window's; a sheet
// built on `body()` scrolls beyond that. It opens with the caret in its first text field;
// without one, the keys go to the default button, else to the cancel button (a question
// about what cannot be undone has no default, so it opens on the safe answer), else to its
// first control. The window is made active for it, so the keys are really there even where
// no window manager gives the window the focus. Tab and Shift+Tab go round its controls
// only, and a ring shows which one has the keys; a click on a button or a box leaves the
// keys where they were. Return and Space on the button that has the keys press it, whatever
// it does (Cancel cancels, a leave button leaves); Return anywhere else in the sheet (a
// field, a check box) presses the default button, and Escape the cancel button, each only
// when one is set, shown and enabled; without a cancel button Escape closes the sheet as
// cancelled. No other button answers Return, including buttons added after the sheet
// opened, so a sheet never closes without doing or cancelling. A sheet made without a
// window is a window of its own.
class KitSheet : public QDialog {
    Q_OBJECT
public:
    explicit KitSheet(QWidget* parent = nullptr);
    ~KitSheet() override;

    // The column a sheet lays its content in when the sheet should scroll on a short
    // window; made on first use. A sheet with its own scrolling lays out on itself.
    QWidget* body();

    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);
    // For a sheet a person may resize: it opens at `size` where the window allows, instead
    // of following its content.
    void setOpeningSize(QSize size);
    QPushButton* defaultButton() const;
    QPushButton* cancelButton() const;

    // The dimmed layer over the window while the sheet is open; made when first shown.
    QWidget* scrim() const;
    // The ring around the control that holds the keys, when one is shown.
    QWidget* focusRing() const;

    // Between the sheet and the window's edges.
    static constexpr int windowGap = 20;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The window the sheet stands over.
    QWidget* hostWindow() const;
    // Sizes the sheet to its content within the window and centres it there.
    virtual void place();

private:
    int contentHeight(int width) const;
    // Watches `object` and what it holds for buttons joining the sheet.
    void adopt(QObject* object);
    // The first text field in the sheet's tab order takes the keys; else the default
    // button, the cancel button, the first control, or the sheet itself, in that order.
    void focusFirstField();
    // Shows the ring around `control` when the keys came to it other than by a click, and
    // it is not a field, whose caret shows where the keys are.
    void ringFocus(QWidget* control, Qt::FocusReason reason);
    // Whether this is the uppermost open sheet over its window.
    bool isUppermost() const;
    // Brings the focus back inside when something behind the sheet took it.
    void keepFocus(QWidget* now);
    QList<QWidget*> tabStops() const;
    // The button of `host` a click just pressed to open the sheet, when the click could not
    // give it the keys; none otherwise.
    QAbstractButton* clickedOpener(QWidget* host) const;

    QMetaObject::Connection focusWatch_;
    QPointer<SheetScrim> scrim_;
    QPointer<SheetFocusRing> ring_;
    // What had the keys in the window before the sheet opened; it has them again after.
    QPointer<QWidget> returnFocus_;
    QPointer<QPushButton> default_;
    QPointer<QPushButton> cancel_;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSize openingSize_;
    bool placing_ = false;
    bool placedOnce_ = false;
    int chosenHeight_ = 0;
};

}  // namespace dovede::app
