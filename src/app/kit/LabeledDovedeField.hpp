#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace dovede::app {

// A label over the caller's field: 12.5-point semibold in `inkMeta`, 7 points above it.
class LabeledDovedeField : public QWidget {
    Q_OBJECT

public:
    LabeledDovedeField(const QString& label, QWidget* content, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QWidget* content() const { return content_; }

private:
    QLabel* label_;
    QWidget* content_;
};

}  // namespace dovede::app
