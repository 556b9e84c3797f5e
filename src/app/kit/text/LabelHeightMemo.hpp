#pragma once

#include <QMargins>
#include <QString>

#include <array>
#include <cstddef>

namespace dovede::app {

// The heights a QLabel gave at a few widths, for its text and margins. A layout pass asks a
// label its height at a few widths many times over, and QLabel lays rich or selectable text
// out anew at every ask; this keeps the last few answers.
class LabelHeightMemo {
public:
    // The height `measure()` gives for this width, text and margins, measured once.
    template <typename Measure>
    int height(int width, const QString& text, const QMargins& margins, const Measure& measure) {
        for (const Entry& entry : entries_) {
            if (entry.width == width && entry.margins == margins && entry.text == text) return entry.height;
        }
        Entry& slot = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        slot = {width, text, margins, measure()};
        return slot.height;
    }
    // Forgets every height, as after a change of font or style.
    void forget() { entries_ = {}; }

private:
    struct Entry {
        int width = -1;
        QString text;
        QMargins margins;
        int height = 0;
    };
    std::array<Entry, 4> entries_;
    std::size_t next_ = 0;
};

}  // namespace dovede::app
