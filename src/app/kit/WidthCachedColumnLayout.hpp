#pragma once

#include <QVBoxLayout>

#include <array>

namespace dovede::app {

// A column of rows whose wrapped text makes their height depend on the width. A box
// layout remembers its height for one width only, and the layouts above it ask at two
// (the width a size hint is measured at and the width the column is given), so every
// relayout of anything around a long list would measure every row's text again. This
// column remembers the last few widths until one of its rows changes.
class WidthCachedColumnLayout final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;

private:
    struct Measure {
        int width = -1;
        int height = 0;
        int minimumHeight = 0;
    };
    const Measure& measure(int width) const;

    mutable std::array<Measure, 4> measures_{};
    mutable std::size_t next_ = 0;
};

}  // namespace dovede::app
