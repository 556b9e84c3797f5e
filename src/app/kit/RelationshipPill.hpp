#pragma once

#include <QString>
#include <QWidget>

#include <string>

namespace dovede::app {

// A capsule of `accentWash` with a symbol and text in 12.5-point medium `accent`, padded
// 9 by 5.
class RelationshipPill : public QWidget {
    Q_OBJECT

public:
    RelationshipPill(const QString& text, std::string systemImage, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::string systemImage_;
};

}  // namespace dovede::app
