#pragma once

#include <QWidget>

#include "core/models/sync/SharedEditHandBackNotice.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

// One shared edit the store handed back: why it was not saved, the user's own text with
// "Copy your text", and "Dismiss".
class SharedEditHandBackNoticeView : public QWidget {
    Q_OBJECT
public:
    explicit SharedEditHandBackNoticeView(const SharedEditHandBackNotice& notice, QWidget* parent = nullptr);
    void setNotice(const SharedEditHandBackNotice& notice);
    const SharedEditHandBackNotice& notice() const { return notice_; }

Q_SIGNALS:
    void dismissRequested(qint64 handBackID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Replaces whatever the clipboard held by the user's text, as plain text alone.
    void copyUserText() const;

    SharedEditHandBackNotice notice_;
    QLabel* headline_;
    QLabel* userText_;
    QPushButton* copy_;
    QPushButton* dismiss_;
};

}  // namespace dovede::app
