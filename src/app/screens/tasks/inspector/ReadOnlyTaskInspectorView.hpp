#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "core/models/inspector/ReadOnlyTaskInspectorContent.hpp"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovede::app {

class ShellInset;
class WholeTextView;

// The inspector's face for a selected task the viewer may not change: the ownership chip,
// the task's title, summary and blocker, and who may change it. A context-only task shows
// the same parts on an inset with "Remove from my board". It keeps nothing: it shows the
// caller's value and reports the button. A teammate's text can be a page long: each label
// shows its start, and the whole text is in a read-only view under it.
class ReadOnlyTaskInspectorView : public QWidget {
    Q_OBJECT
public:
    explicit ReadOnlyTaskInspectorView(QWidget* parent = nullptr);

    void setContent(const ReadOnlyTaskInspectorContent& content);
    const std::optional<ReadOnlyTaskInspectorContent>& content() const { return content_; }

    QToolButton* chip() const { return chip_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* blockedLabel() const { return blocked_; }
    QLabel* noteLabel() const { return note_; }
    // The whole of the title, summary and blocker, shown only when its label shows the start.
    WholeTextView* wholeTitle() const { return wholeTitle_; }
    WholeTextView* wholeSummary() const { return wholeSummary_; }
    WholeTextView* wholeBlocked() const { return wholeBlocked_; }
    QPushButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeFromBoardRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitChip();

    std::optional<ReadOnlyTaskInspectorContent> content_;
    // The chip's whole text; the chip shows as much as its width holds.
    QString chipText_;
    QVBoxLayout* outer_;
    ShellInset* inset_;
    QWidget* body_;
    QToolButton* chip_;
    QLabel* title_;
    QLabel* summary_;
    QLabel* blocked_;
    WholeTextView* wholeTitle_;
    WholeTextView* wholeSummary_;
    WholeTextView* wholeBlocked_;
    QLabel* note_;
    QPushButton* remove_;
};

}  // namespace dovede::app
