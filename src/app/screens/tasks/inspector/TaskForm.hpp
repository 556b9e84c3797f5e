#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "core/models/board/WorkLane.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

class AdditionBoundValidator;
class AdditionCutNotice;
class AssumptionsEditorSection;
class AttachmentsSection;
class BlockerEditorSection;
class DovedeField;
class LabeledDovedeField;
class NetworkReachability;
class ScrollableDovedeTextEditor;
class WorkLaneMenu;

// The task form of the inspector column and of the expanded sheet: title and summary,
// attachments, the lane of a new task, assumptions and blocker, and the footer with the
// composer's buttons. It keeps nothing: it shows the inspector's values and reports each
// edit and press; the sections report through their own signals.
class TaskForm : public QWidget {
    Q_OBJECT
public:
    explicit TaskForm(double summaryHeight, QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    // The composer (lane menu, Cancel and Create task) or the editor of a saved task.
    void setCreating(bool creating);
    bool isCreating() const { return creating_; }
    // The inspector's values; nothing is reported back.
    void setTitle(const QString& title);
    void setSummary(const QString& summary);
    void setCreateLane(WorkLane lane, std::vector<WorkLane> lanes);
    // Whether the attachments part shows: a saved task's files, or the composer's picks.
    void setShowsAttachments(bool shows);
    void setFooterNote(const QString& note);
    // While a creation runs the footer shows the progress mark.
    void setSubmitting(bool submitting);
    void setCreateEnabled(bool enabled);
    // Shown under the footer in the composer only; a new sentence is scrolled into view.
    void setCreateError(const std::optional<QString>& error);
    // The tour points at "Create task": the composer brings it into view; a saved task's
    // form does nothing.
    void revealCreateControl();

    DovedeField* titleField() const { return title_; }
    ScrollableDovedeTextEditor* summaryEditor() const { return summary_; }
    AttachmentsSection* attachments() const { return attachments_; }
    WorkLaneMenu* laneMenu() const { return laneMenu_; }
    AssumptionsEditorSection* assumptions() const { return assumptions_; }
    BlockerEditorSection* blocker() const { return blocker_; }
    // The line under a field that says an addition was cut to fit.
    QLabel* titleNotice() const { return titleNotice_; }
    QLabel* summaryNotice() const { return summaryNotice_; }
    QLabel* footerNote() const { return footerNote_; }
    QLabel* createError() const { return createError_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* createButton() const { return create_; }

Q_SIGNALS:
    void titleEdited(const QString& title);
    void summaryEdited(const QString& summary);
    // Return in the title field.
    void titleSubmitted();
    void cancelRequested();
    void createRequested();

protected:
    // Tab and Shift+Tab walk the form's fields in the order they stand on screen.
    bool focusNextPrevChild(bool next) override;

private:
    void render();
    void revealCreateError();

    bool creating_ = false;
    bool showsAttachments_ = false;
    bool submitting_ = false;
    bool createEnabled_ = false;
    std::optional<QString> createErrorText_;
    DovedeField* title_;
    AdditionBoundValidator* titleBound_;
    QLabel* titleNotice_;
    AdditionCutNotice* titleCut_;
    ScrollableDovedeTextEditor* summary_;
    QLabel* summaryNotice_;
    AdditionCutNotice* summaryCut_;
    AttachmentsSection* attachments_;
    LabeledDovedeField* laneRow_;
    WorkLaneMenu* laneMenu_;
    AssumptionsEditorSection* assumptions_;
    BlockerEditorSection* blocker_;
    QLabel* footerNote_;
    QWidget* progress_;
    QPushButton* cancel_;
    QPushButton* create_;
    QWidget* buttonsRow_;
    QLabel* createError_;
};

}  // namespace dovede::app
