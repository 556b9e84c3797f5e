#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/screens/headsup/HeadsUpStores.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

namespace dovede::app {

class ElidedTextLabel;

// A task shown for context inside an inspector, on a soft inset: its title (three lines
// at most), its summary (five lines at most) and its files, each of which opens in
// another application. Nothing else changes here.
class LinkedTaskContextCard : public QWidget {
    Q_OBJECT

public:
    // Without the stores there are no files to show.
    LinkedTaskContextCard(const QString& title, const std::optional<QString>& summary, const HeadsUpStores* stores,
                          const std::vector<TaskAttachment>& attachments, int spacing, QWidget* parent = nullptr);

    ElidedTextLabel* titleLabel() const { return title_; }
    ElidedTextLabel* summaryLabel() const { return summary_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedTextLabel* title_;
    ElidedTextLabel* summary_ = nullptr;
};

}  // namespace dovede::app
