#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/importing/csv/CSVFieldText.hpp"

namespace dovede {

// The values of one CSV row, in column order: views into the text its table shares, so a
// table costs about its file, and copying a row or a table copies no text. Positions past
// the fields the record held (a short record padded to the header's width) read as empty.
// Values never contain a 0x00 byte.
class CSVValues {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        Iterator() = default;
        std::string_view operator*() const { return current_; }
        const std::string_view* operator->() const { return &current_; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        friend class CSVValues;
        Iterator(const CSVValues* owner, std::size_t index, const char* at);
        void load();

        const CSVValues* owner_ = nullptr;
        std::size_t index_ = 0;
        const char* at_ = nullptr;
        std::string_view current_;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = std::string_view;

    CSVValues() = default;
    CSVValues(std::initializer_list<std::string_view> values);
    explicit CSVValues(const std::vector<std::string>& values);
    // Fields [firstField, firstField + storedCount) of the text, read as `width` values.
    CSVValues(std::shared_ptr<const CSVFieldText> text, std::size_t firstField, std::size_t storedCount,
              std::size_t width);

    std::size_t size() const { return width_; }
    bool empty() const { return width_ == 0; }
    // `index` below `size()`.
    std::string_view operator[](std::size_t index) const;
    std::string_view front() const { return (*this)[0]; }
    Iterator begin() const;
    Iterator end() const { return Iterator(this, width_, nullptr); }

    std::vector<std::string> toStrings() const { return {begin(), end()}; }

    friend bool operator==(const CSVValues& a, const CSVValues& b);
    friend bool operator==(const CSVValues& a, const std::vector<std::string>& b);

private:
    std::shared_ptr<const CSVFieldText> text_;
    std::size_t first_ = 0;
    std::size_t stored_ = 0;
    std::size_t width_ = 0;
};

}  // namespace dovede
