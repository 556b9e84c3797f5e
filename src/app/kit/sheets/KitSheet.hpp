#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QScrollArea;

namespace dovede::app {

class SheetScrim;

// A sheet over the window: window-modal, opened with open(), centred over the window it
// belongs to with that window dimmed behind, on the kit's canvas. Its height follows its
// content up to the window's; a sheet built on `body()` scrolls beyond that. Return presses
// the default button and Escape the cancel button, each only when one is set, shown and
// enabled; without a cancel button Escape closes the sheet as cancelled. No button of the
// sheet answers Return on its own, so a sheet never closes without doing or cancelling.
class KitSheet : public QDialog {
    Q_OBJECT
public:
    explicit KitSheet(QWidget* parent = nullptr);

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

    // Between the sheet and the window's edges.
    static constexpr int windowGap = 20;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

    // The window the sheet stands over.
    QWidget* hostWindow() const;
    // Sizes the sheet to its content within the window and centres it there.
    virtual void place();

private:
    int contentHeight(int width) const;

    QPointer<SheetScrim> scrim_;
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
