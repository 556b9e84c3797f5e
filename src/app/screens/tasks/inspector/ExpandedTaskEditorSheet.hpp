#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;

namespace dovede::app {

class NetworkReachability;
class TaskInspectorContent;

// The larger inspector, a window-modal sheet of 760 by 720 points: a title and "Close"
// over the same body as the column (with a taller summary). It edits the same values as
// the column; closing it only closes it. While it is open the window under it is dimmed,
// and it stands under the page's title, shorter on a window without room for it.
class ExpandedTaskEditorSheet : public QDialog {
    Q_OBJECT
public:
    explicit ExpandedTaskEditorSheet(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    void setTitle(const QString& title);
    QLabel* title() const { return title_; }
    QPushButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }
    TaskInspectorContent* content() const { return content_; }

    static constexpr int sheetWidth = 760;
    static constexpr int sheetHeight = 720;
    // The dimmed layer over the window while the sheet is open; made when first shown.
    QWidget* backdrop() const { return backdrop_.data(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* hostWindow() const;
    void place();

    QPointer<QWidget> backdrop_;
    QLabel* title_;
    QPushButton* close_;
    QScrollArea* scroll_;
    TaskInspectorContent* content_;
};

}  // namespace dovede::app
