#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace dovede::app {

// A member's name as a capsule, with a button that removes it.
class PersonChip : public QWidget {
    Q_OBJECT
public:
    explicit PersonChip(QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const;
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The name itself; the label shows it isolated and bounded.
    QString fullName_;
    QLabel* name_;
    QToolButton* remove_;
};

}  // namespace dovede::app
