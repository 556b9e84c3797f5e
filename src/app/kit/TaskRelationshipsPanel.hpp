#pragma once

#include <QLabel>
#include <QWidget>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/inspector/TaskRelationshipsPresentation.hpp"

class QVBoxLayout;

namespace dovede::app {

class FlowLayout;

// The sentence shown in place of an empty list: 13-point `inkMeta`, full width, leading.
class RelationshipEmptyText : public QLabel {
    Q_OBJECT

public:
    explicit RelationshipEmptyText(const QString& text, QWidget* parent = nullptr);
};

// A task's linked people (as pills in one row) and its open assumptions (rows in an inset
// panel; clicking one asks to open it in heads-up). It shows what it is given; the caller
// re-projects it when the store or the task changes.
class TaskRelationshipsPanel : public QWidget {
    Q_OBJECT

public:
    explicit TaskRelationshipsPanel(QWidget* parent = nullptr);

    void setPresentation(const TaskRelationshipsPresentation& presentation);
    const TaskRelationshipsPresentation& presentation() const { return presentation_; }

Q_SIGNALS:
    void assumptionActivated(const dovede::AssumptionID& assumptionID);

private:
    void rebuild();

    TaskRelationshipsPresentation presentation_;
    QVBoxLayout* peopleSlot_;
    QVBoxLayout* assumptionsSlot_;
    bool built_ = false;
};

// The same two headings on the create-task form, saying when linking becomes possible.
class CreateTaskRelationshipsPreview : public QWidget {
    Q_OBJECT

public:
    explicit CreateTaskRelationshipsPreview(QWidget* parent = nullptr);
};

}  // namespace dovede::app
