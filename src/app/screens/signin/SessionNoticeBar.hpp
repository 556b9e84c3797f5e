#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace dovede::app {

// A quiet strip across the top of the signed-in window carrying one sentence of plain
// information from the session store, with a button that puts it away.
class SessionNoticeBar : public QWidget {
    Q_OBJECT

public:
    explicit SessionNoticeBar(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPushButton* dismissButton() const { return dismiss_; }

Q_SIGNALS:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QPushButton* dismiss_;
};

}  // namespace dovede::app
