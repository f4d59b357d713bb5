#pragma once

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// A list of texts kept in one buffer: the elements back to back, and where each one ends. A listing of
// 100,000 entries is seven of these instead of 700,000 separate strings, so filling, copying and
// freeing it costs a handful of allocations. Elements are read as views into the buffer; a view stays
// valid until the column is next changed.
class TextColumn
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TextColumn* column, size_t index) : m_column(column), m_index(index) {}
        std::string_view operator*() const { return (*m_column)[m_index]; }
        std::string_view operator[](difference_type n) const
        {
            return (*m_column)[static_cast<size_t>(static_cast<difference_type>(m_index) + n)];
        }
        const_iterator& operator++() { return ++m_index, *this; }
        const_iterator operator++(int) { return {m_column, m_index++}; }
        const_iterator& operator--() { return --m_index, *this; }
        const_iterator operator--(int) { return {m_column, m_index--}; }
        const_iterator& operator+=(difference_type n) { return m_index = Add(n), *this; }
        const_iterator& operator-=(difference_type n) { return m_index = Add(-n), *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_index <=> b.m_index; }

    private:
        size_t Add(difference_type n) const { return static_cast<size_t>(static_cast<difference_type>(m_index) + n); }

        const TextColumn* m_column = nullptr;
        size_t m_index = 0;
    };

    TextColumn() = default;
    TextColumn(std::initializer_list<std::string_view> elements);

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](size_t i) const
    {
        const size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text.data() + begin, m_ends[i] - begin);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    // Throws std::out_of_range past the end, as std::vector::at does.
    std::string_view at(size_t i) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view element);
    // Room for elements texts of bytes bytes in all.
    void reserve(size_t elements, size_t bytes);
    void clear();

    std::vector<std::string> ToVector() const;

    friend bool operator==(const TextColumn& a, const TextColumn& b)
    {
        return a.m_ends == b.m_ends && a.m_text == b.m_text;
    }
    friend bool operator==(const TextColumn& column, const std::vector<std::string>& elements);

private:
    std::string m_text;
    std::vector<size_t> m_ends;
};

// Prints the elements as {"a", "b"} (for test messages).
std::ostream& operator<<(std::ostream& out, const TextColumn& column);

} // namespace sitekeep
