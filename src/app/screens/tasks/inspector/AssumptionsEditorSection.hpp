#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/projections/assumptions/ExistingAssumptionRowContent.hpp"

class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class DraftAssumptionRow;
class EditorSubsection;
class ExistingAssumptionRow;
class NetworkReachability;

// The "Assumptions" section of the task form: the assumptions linked to the task, the draft
// rows typed for it and "Add assumption". It owns none of these: it shows the caller's
// values and reports each change, removal and click. Rows are kept per identifier and
// updated in place.
class AssumptionsEditorSection : public QWidget {
    Q_OBJECT
public:
    explicit AssumptionsEditorSection(QWidget* parent = nullptr, NetworkReachability* reachability = nullptr);

    void setExistingRows(const std::vector<ExistingAssumptionRowContent>& rows);
    void setDrafts(const std::vector<DraftAssumption>& drafts);
    void setNotifyingDraftID(const std::optional<UUID>& draftID);
    void setMemberNames(std::vector<std::string> names);

    std::vector<ExistingAssumptionRow*> existingRows() const { return existingRows_; }
    std::vector<DraftAssumptionRow*> draftRows() const { return draftRows_; }
    QPushButton* addButton() const { return add_; }

Q_SIGNALS:
    void draftChanged(const dovede::DraftAssumption& draft);
    // The whole list after a row's minus button, already shown; never empty.
    void draftsReplaced(const std::vector<dovede::DraftAssumption>& drafts);
    void commitDraftsRequested();
    void assumptionOpenRequested(const dovede::AssumptionID& assumptionID);

private:
    void renderNotifying();

    NetworkReachability* reachability_;
    EditorSubsection* subsection_;
    QWidget* existingBox_;
    QVBoxLayout* existingColumn_;
    QVBoxLayout* draftColumn_;
    QPushButton* add_;
    std::vector<ExistingAssumptionRow*> existingRows_;
    std::vector<ExistingAssumptionRowContent> existingContents_;
    std::vector<DraftAssumptionRow*> draftRows_;
    std::vector<DraftAssumption> drafts_;
    std::optional<UUID> notifyingDraftID_;
    std::vector<std::string> memberNames_;
};

}  // namespace dovede::app
