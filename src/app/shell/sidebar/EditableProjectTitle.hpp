#pragma once

#include <QWidget>

#include "core/projections/inspector/TitleEditState.hpp"

class QLineEdit;
class QToolButton;

namespace dovede::app {

class ElidedTextLabel;

// The project's name over the sidebar, renamed in place: the pencil (shown on hover)
// opens a field; Return or leaving the field saves the trimmed text, Escape drops it. A
// name too long for the sidebar ends in an ellipsis (the whole name is its tooltip).
class EditableProjectTitle : public QWidget {
    Q_OBJECT

public:
    explicit EditableProjectTitle(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return name_; }
    bool isEditing() const { return state_.isEditing; }
    QLineEdit* field() const { return field_; }
    QToolButton* pencil() const { return pencil_; }
    ElidedTextLabel* titleLabel() const { return title_; }

    void beginEditing();

Q_SIGNALS:
    // The trimmed, non-empty new name; the store decides whether it is taken.
    void renameRequested(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void commit();
    void abandon();
    void showState();

    QString name_;
    TitleEditState state_;
    bool hovered_ = false;
    ElidedTextLabel* title_;
    QToolButton* pencil_;
    QLineEdit* field_;
};

}  // namespace dovede::app
