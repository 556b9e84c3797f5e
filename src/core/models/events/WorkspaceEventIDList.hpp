#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/events/WorkspaceEventIDTable.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An ordered list of event identifiers that may share one immutable table of identifiers
// with other lists. A board lists, for every card, the events behind it, and most of
// those events (a loaded workspace concerns every task) are the same for every card:
// rows into one shared table cost four bytes each where a copied identifier costs an
// allocation. A value like any other: it compares and hashes by the identifiers it
// lists, however they are held.
class WorkspaceEventIDList {
public:
    using Table = std::vector<WorkspaceEventID>;
    using Row = WorkspaceEventIDTable::Row;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = WorkspaceEventID;
        using difference_type = std::ptrdiff_t;
        using pointer = const WorkspaceEventID*;
        using reference = const WorkspaceEventID&;

        const_iterator() = default;
        const_iterator(const WorkspaceEventIDTable* table, const Row* row) : table_(table), row_(row) {}

        reference operator*() const { return (*table_)[*row_]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type offset) const { return (*table_)[row_[offset]]; }
        const_iterator& operator++() { ++row_; return *this; }
        const_iterator operator++(int) { auto before = *this; ++row_; return before; }
        const_iterator& operator--() { --row_; return *this; }
        const_iterator operator--(int) { auto before = *this; --row_; return before; }
        const_iterator& operator+=(difference_type offset) { row_ += offset; return *this; }
        const_iterator& operator-=(difference_type offset) { row_ -= offset; return *this; }
        friend const_iterator operator+(const_iterator at, difference_type offset) { return at += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator at) { return at += offset; }
        friend const_iterator operator-(const_iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const const_iterator& lhs, const const_iterator& rhs) {
            return lhs.row_ - rhs.row_;
        }
        friend bool operator==(const const_iterator& lhs, const const_iterator& rhs) { return lhs.row_ == rhs.row_; }
        friend auto operator<=>(const const_iterator& lhs, const const_iterator& rhs) { return lhs.row_ <=> rhs.row_; }

    private:
        const WorkspaceEventIDTable* table_ = nullptr;
        const Row* row_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = WorkspaceEventID;
    using size_type = std::size_t;

    WorkspaceEventIDList() = default;
    // A list with a table of its own; implicit, as it stands for the plain list it holds.
    WorkspaceEventIDList(std::vector<WorkspaceEventID> ids);  // NOLINT(google-explicit-constructor)
    WorkspaceEventIDList(std::initializer_list<WorkspaceEventID> ids)
        : WorkspaceEventIDList(std::vector<WorkspaceEventID>(ids)) {}
    // The identifiers at `rows` of a table shared with other lists. The table may grow
    // after this list is made (rows are only appended), never change what a row holds.
    WorkspaceEventIDList(std::shared_ptr<const Table> table, std::vector<Row> rows);
    // The identifiers at `rows` of a chunked table, such as the one a snapshot keeps of
    // its history.
    WorkspaceEventIDList(std::shared_ptr<const WorkspaceEventIDTable> table, std::vector<Row> rows);

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const WorkspaceEventID& operator[](std::size_t index) const { return (*table_)[rows_[index]]; }
    const_iterator begin() const { return {table_.get(), rows_.data()}; }
    const_iterator end() const { return {table_.get(), rows_.data() + rows_.size()}; }

    std::vector<WorkspaceEventID> toVector() const { return {begin(), end()}; }

    friend bool operator==(const WorkspaceEventIDList& lhs, const WorkspaceEventIDList& rhs);
    friend bool operator==(const WorkspaceEventIDList& lhs, const std::vector<WorkspaceEventID>& rhs);
    std::size_t hashValue() const;

private:
    std::shared_ptr<const WorkspaceEventIDTable> table_;
    std::vector<Row> rows_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceEventIDList);
