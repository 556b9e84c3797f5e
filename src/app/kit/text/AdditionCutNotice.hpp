#pragma once

#include <QObject>
#include <QString>

#include "core/models/workspace/TextField.hpp"

class QBoxLayout;
class QLabel;
class QWidget;

namespace dovede::app {

class ScrollableDovedeTextEditor;

// The line under a bounded field: hidden until an addition to the field was cut, then the
// rule's sentence, gone at the next edit that was kept whole or when the field shows
// another text.
class AdditionCutNotice final : public QObject {
    Q_OBJECT

public:
    // Owned by `line`.
    explicit AdditionCutNotice(QLabel* line);

    // A hidden warning line of at most two wrapped lines, for under a field.
    static QLabel* makeLine(QWidget* parent, const char* objectName);
    // Holds `editor`'s additions to `field`'s bound and says a cut on a new line added to
    // `column` (under the editor).
    static AdditionCutNotice* bound(ScrollableDovedeTextEditor* editor, TextField field, QBoxLayout* column,
                                    const char* objectName);

    QLabel* line() const { return line_; }

    // A cut told before the field reports the edit it made (a line field's).
    void cutBeforeEdit(const QString& notice);
    // A cut told after the edit it made, or for an addition refused whole (an editor's).
    void cutAfterEdit(const QString& notice);
    void edited();
    void hide();

private:
    void show(const QString& notice);

    QLabel* line_;
    bool edited_ = true;
};

}  // namespace dovede::app
