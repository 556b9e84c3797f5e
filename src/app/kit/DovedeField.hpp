#pragma once

#include <QLineEdit>

namespace dovede::app {

// A one-line text field in the kit's look: 14.5-point text in `ink`, caret and selection
// in `accent`, padded 12 by 10 on the field fill with its rounded border, at least
// `minHeight` tall with the text at the top leading corner. Its placeholder is the field
// prompt, in `inkMeta`.
class DovedeField : public QLineEdit {
    Q_OBJECT

public:
    explicit DovedeField(double minHeight, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dovede::app
