#pragma once

#include <QWidget>

#include "core/models/sync/SharedEditHandBackNotice.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class WholeTextReveal;

// One shared edit the store handed back: why it was not saved, the start of the user's own
// text with "Copy your text" (and "Show whole text" when the start is not all of it), and
// "Dismiss". A hand-back kept before the bounds can hold megabytes: the label lays out only
// the start; the whole is on the clipboard or in the reveal, laid out when asked for.
class SharedEditHandBackNoticeView : public QWidget {
    Q_OBJECT
public:
    explicit SharedEditHandBackNoticeView(const SharedEditHandBackNotice& notice, QWidget* parent = nullptr);
    void setNotice(const SharedEditHandBackNotice& notice);
    const SharedEditHandBackNotice& notice() const { return notice_; }
    // The label of the user's text: its start.
    QLabel* userTextLabel() const { return userText_; }
    // "Show whole text" under the label while it shows only the start; none otherwise.
    WholeTextReveal* wholeText() const { return wholeText_; }

Q_SIGNALS:
    void dismissRequested(qint64 handBackID);
    // "Add to the thread", shown only when the notice offers it.
    void addToThreadRequested(qint64 handBackID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Replaces whatever the clipboard held by the user's text, as plain text alone.
    void copyUserText() const;

    SharedEditHandBackNotice notice_;
    QLabel* headline_;
    QLabel* userText_;
    QVBoxLayout* column_;
    WholeTextReveal* wholeText_ = nullptr;
    QPushButton* copy_;
    QPushButton* thread_;
    QPushButton* dismiss_;
};

}  // namespace dovede::app
