#pragma once

#include <QString>
#include <QPoint>
#include <QWidget>

#include "app/kit/text/PiecedPlainTextEdit.hpp"

class QLabel;

namespace dovede::app {

// A multi-line editor of a fixed height in the field's look. Text longer than fits
// scrolls inside it; the control never grows. A long paragraph stays quick to lay out
// (PiecedPlainTextEdit). Its prompt shows while the text is empty
// (zero characters: spaces count as text).
class ScrollableDovedeTextEditor : public QWidget {
    Q_OBJECT

public:
    ScrollableDovedeTextEditor(const QString& prompt, double height, QWidget* parent = nullptr);

    QString text() const;
    // Replaces the text without reporting it as an edit.
    void setText(const QString& text);
    PiecedPlainTextEdit* editor() const { return editor_; }
    QLabel* placeholder() const { return placeholder_; }

Q_SIGNALS:
    // After every keystroke, with the whole text.
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the prompt's first line stands: where typed text begins.
    static constexpr QPoint placeholderInset{13, 14};
    void syncPlaceholder();
    void placePlaceholder();

    PiecedPlainTextEdit* editor_;
    QLabel* placeholder_;
    bool settingText_ = false;
};

}  // namespace dovede::app
