#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "app/screens/tour/TourCardChrome.hpp"
#include "core/models/introduction/IntroductionWelcomeContent.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

// The large card that opens the tour (the welcome card) and ends it (the closing card,
// the same layout): eyebrow and heading, the paragraph, the numbered outline, the note,
// and the main button with the timing and the second button when the content has them.
class IntroductionWelcomeCard : public QWidget {
    Q_OBJECT

public:
    // The shadow the card casts on the scrim under it.
    static constexpr TourCardChrome::Shadow shadow{22, 0.34, 30, 16};
    static constexpr int cardWidth = 520;

    IntroductionWelcomeCard(const IntroductionWelcomeContent& content, std::function<void()> start,
                            std::function<void()> skip, QWidget* parent = nullptr);

    QPushButton* primaryButton() const { return primary_; }
    // None without a second title.
    QPushButton* secondaryButton() const { return secondary_; }
    // None without a timing.
    QLabel* timing() const { return timing_; }
    // One row per outline entry, in order.
    const std::vector<QWidget*>& outlineRows() const { return rows_; }
    // The rows that begin with a divider: every row after the first.
    int dividerCount() const { return dividers_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The card's parts, top to bottom, each added to the column.
    void addHeader(const IntroductionWelcomeContent& content, QVBoxLayout* column);
    void addOutline(const IntroductionWelcomeContent& content, QVBoxLayout* column);
    void addNoteAndButtons(const IntroductionWelcomeContent& content, QVBoxLayout* column);
    std::function<void()> start_;
    std::function<void()> skip_;
    QPushButton* primary_;
    QPushButton* secondary_ = nullptr;
    QLabel* timing_ = nullptr;
    std::vector<QWidget*> rows_;
    int dividers_ = 0;
};

}  // namespace dovede::app
