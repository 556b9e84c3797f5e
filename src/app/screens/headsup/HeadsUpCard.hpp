#pragma once

#include <QString>

#include "app/kit/ShellCard.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpSentence.hpp"

class QLabel;

namespace dovede::app {

// One entry of the "Needs you" list: the item's sentence with its emphasised stretches,
// the prompt and its answer when both are there, and the facts line. A click anywhere
// reports `clicked`; the screen decides what is selected.
class HeadsUpCard : public ShellCard {
    Q_OBJECT

public:
    explicit HeadsUpCard(const HeadsUpItem& item, QWidget* parent = nullptr);

    const HeadsUpItem& item() const { return item_; }
    void setItem(const HeadsUpItem& item);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QLabel* sentenceLabel() const { return sentence_; }
    QLabel* promptLabel() const { return prompt_; }
    QLabel* detailLabel() const { return detail_; }
    QLabel* factsLabel() const { return facts_; }

    // The sentence as rich text: every stretch escaped, the strong ones in bold and the
    // rest in medium weight, with nothing put between them. The stretches are other
    // people's words, so nothing in them can become markup or a link.
    static QString sentenceMarkup(const HeadsUpSentence& sentence);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showItem(const HeadsUpItem& item);

    HeadsUpItem item_;
    QLabel* sentence_;
    QWidget* promptBlock_;
    QLabel* prompt_;
    QLabel* detail_;
    QLabel* facts_;
    bool selected_ = false;
};

}  // namespace dovede::app
