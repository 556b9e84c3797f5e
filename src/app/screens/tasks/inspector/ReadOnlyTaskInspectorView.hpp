#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <vector>

#include "app/kit/text/WholeTextReveal.hpp"
#include "app/platform/StoreLastError.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/inspector/ReadOnlyTaskInspectorContent.hpp"
#include "core/support/text/SharedText.hpp"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovede {
class AttachmentsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class ShellInset;

// The inspector's face for a selected task the viewer may not change: the ownership chip,
// the task's title, summary, blocker and files, and who may change it. A context-only task shows
// the same parts on an inset with "Remove from my board". It keeps nothing: it shows the
// caller's value and reports the button. A teammate's text can be a page long: each label
// shows its start, and "Show whole …" under it lays the whole out when pressed.
class ReadOnlyTaskInspectorView : public QWidget {
    Q_OBJECT
public:
    explicit ReadOnlyTaskInspectorView(QWidget* parent = nullptr);

    void setContent(const ReadOnlyTaskInspectorContent& content);
    const std::optional<ReadOnlyTaskInspectorContent>& content() const { return content_; }

    // Where a file's row opens it: the attachments, where a refusal is said, and the
    // store's own tasks, where a team file is downloaded first.
    struct FileStores {
        AttachmentsStore& attachments;
        StoreLastError lastError;
        TaskScope& tasks;
    };
    // The task's files under its texts, each a row that opens it; none hides the list. The
    // rows are made again only when the files change.
    void setFiles(const std::vector<TaskAttachment>& files, const FileStores& stores);
    QWidget* filesList() const { return files_; }

    QToolButton* chip() const { return chip_; }
    QLabel* titleLabel() const { return title_.label; }
    QLabel* summaryLabel() const { return summary_.label; }
    QLabel* blockedLabel() const { return blocked_.label; }
    QLabel* noteLabel() const { return note_; }
    // "Show whole …" under the title, summary and blocker, only while its label shows the
    // start of its text; none otherwise.
    WholeTextReveal* wholeTitle() const { return title_.reveal; }
    WholeTextReveal* wholeSummary() const { return summary_.reveal; }
    WholeTextReveal* wholeBlocked() const { return blocked_.reveal; }
    QPushButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeFromBoardRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text's label and, under it, the reveal of its whole while the label shows its start.
    struct TextField {
        QLabel* label = nullptr;
        QVBoxLayout* column = nullptr;
        WholeTextReveal::Labels names;
        std::size_t shownCharacters = 0;
        WholeTextReveal* reveal = nullptr;
        // The text the reveal holds; none while there is no reveal.
        SharedText whole;
    };

    struct FieldNames {
        // The label's object name, the whole view's, and the text's noun ("Show whole title").
        const char* label;
        const char* whole;
        const char* noun;
    };
    TextField textField(const QFont& font, const QColor& color, const FieldNames& names, std::size_t shownCharacters,
                        QVBoxLayout* texts);
    // The label shows `shown`; the reveal under it holds `whole` when `shown` is its start.
    static void showText(TextField& field, const QString& shown, const SharedText& whole);
    void fitChip();

    std::optional<ReadOnlyTaskInspectorContent> content_;
    // The chip's whole text; the chip shows as much as its width holds.
    QString chipText_;
    QVBoxLayout* outer_;
    ShellInset* inset_;
    QWidget* body_;
    QToolButton* chip_;
    TextField title_;
    TextField summary_;
    TextField blocked_;
    QWidget* files_;
    QLabel* filesHeading_;
    std::vector<TaskAttachment> shownFiles_;
    QLabel* note_;
    QPushButton* remove_;
};

}  // namespace dovede::app
