#pragma once

#include <QLabel>
#include <QString>

namespace dovede::app {

// One line of plain text shortened in the middle when it does not fit, so that both the
// start and the end of a long name stay in view; the whole text is its plain tooltip.
class MiddleElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit MiddleElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QString full_;
};

}  // namespace dovede::app
