#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace dovede::app {

class ElidedTextLabel;

// A task shown for context inside an inspector, on a soft inset: its title (three lines
// at most), its summary (five lines at most) and the names of its files. Read-only.
class LinkedTaskContextCard : public QWidget {
    Q_OBJECT

public:
    LinkedTaskContextCard(const QString& title, const std::optional<QString>& summary, const QStringList& files,
                          int spacing, QWidget* parent = nullptr);

    ElidedTextLabel* titleLabel() const { return title_; }
    ElidedTextLabel* summaryLabel() const { return summary_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedTextLabel* title_;
    ElidedTextLabel* summary_ = nullptr;
};

}  // namespace dovede::app
