#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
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
    TextColumn(const TextColumn& other);
    TextColumn(TextColumn&& other) noexcept;
    TextColumn& operator=(const TextColumn& other);
    TextColumn& operator=(TextColumn&& other) noexcept;
    ~TextColumn() = default;

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](size_t i) const
    {
        const size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text.get() + begin, m_ends[i] - begin);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    // Throws std::out_of_range past the end, as std::vector::at does.
    std::string_view at(size_t i) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // A listing's parse calls this seven times a line, so the usual case (room enough) stays inline.
    void push_back(std::string_view element)
    {
        if (element.size() > m_capacity - m_size)
            Grow(element.size());
        if (!element.empty())
            std::memcpy(m_text.get() + m_size, element.data(), element.size());
        m_size += element.size();
        m_ends.push_back(m_size);
    }
    // Room for elements texts of bytes bytes in all.
    void reserve(size_t elements, size_t bytes);
    // No elements; the room stays, for the next fill.
    void clear();

    std::vector<std::string> ToVector() const;

    friend bool operator==(const TextColumn& a, const TextColumn& b);
    friend bool operator==(const TextColumn& column, const std::vector<std::string>& elements);

private:
    // Room for at least more bytes more, growing geometrically.
    void Grow(size_t more);

    // The bytes, uninitialised past m_size: the room is only written as elements arrive.
    std::unique_ptr<char[]> m_text;
    size_t m_size = 0;
    size_t m_capacity = 0;
    std::vector<size_t> m_ends;
};

// Prints the elements as {"a", "b"} (for test messages).
std::ostream& operator<<(std::ostream& out, const TextColumn& column);

} // namespace sitekeep
