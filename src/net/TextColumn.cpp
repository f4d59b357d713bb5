/*
 * Implements TextColumn's out-of-line members. Copying gives a buffer of exactly the bytes in use,
 * moving hands the buffer over and leaves the source empty, and growth reallocates the byte buffer
 * while m_ends grows as a vector.
 */
#include "net/TextColumn.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace sitekeep {

TextColumn::TextColumn(std::initializer_list<std::string_view> elements)
{
    for (std::string_view element : elements)
        push_back(element);
}

std::string_view TextColumn::at(size_t i) const
{
    // size() counts m_ends, so i is checked against the number of elements, not bytes.
    if (i >= size())
        throw std::out_of_range("TextColumn::at");
    return (*this)[i];
}

TextColumn::TextColumn(const TextColumn& other) : m_ends(other.m_ends)
{
    // No buffer is allocated when there are no bytes; capacity equals size, so the next non-empty
    // push_back grows.
    if (other.m_size > 0) {
        m_text.reset(new char[other.m_size]);
        std::memcpy(m_text.get(), other.m_text.get(), other.m_size);
    }
    m_size = m_capacity = other.m_size;
}

TextColumn::TextColumn(TextColumn&& other) noexcept
    : m_text(std::move(other.m_text)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_ends(std::move(other.m_ends))
{
    // A moved-from vector is only valid, not necessarily empty, so it is cleared to match m_size
    // 0.
    other.m_ends.clear();
}

TextColumn& TextColumn::operator=(const TextColumn& other)
{
    // Builds the copy first and then moves it in, so a failed allocation leaves this column
    // unchanged.
    if (this != &other)
        *this = TextColumn(other);
    return *this;
}

TextColumn& TextColumn::operator=(TextColumn&& other) noexcept
{
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_ends = std::move(other.m_ends);
        other.m_ends.clear();
    }
    return *this;
}

void TextColumn::Grow(size_t more)
{
    // Refuses sizes whose sum would wrap. Growth is at least 1.5 times: with capacity 100 and size
    // 90, adding 20 gives max(110, 150) = 150.
    if (more > SIZE_MAX - m_size)
        throw std::length_error("TextColumn");
    reserve(m_ends.size(), std::max(m_size + more, m_capacity + m_capacity / 2));
}

void TextColumn::reserve(size_t elements, size_t bytes)
{
    m_ends.reserve(elements);
    // Never shrinks; only the m_size bytes in use are copied to the new buffer.
    if (bytes <= m_capacity)
        return;
    std::unique_ptr<char[]> text(new char[bytes]);
    if (m_size > 0)
        std::memcpy(text.get(), m_text.get(), m_size);
    m_text = std::move(text);
    m_capacity = bytes;
}

void TextColumn::clear()
{
    m_size = 0;
    m_ends.clear();
}

std::vector<std::string> TextColumn::ToVector() const
{
    return std::vector<std::string>(begin(), end());
}

bool operator==(const TextColumn& a, const TextColumn& b)
{
    // Equal ends mean equal byte counts, since the last end is m_size; for m_size 0, memcmp is
    // skipped because the buffers may then be null.
    return a.m_ends == b.m_ends && (a.m_size == 0 || std::memcmp(a.m_text.get(), b.m_text.get(), a.m_size) == 0);
}

bool operator==(const TextColumn& column, const std::vector<std::string>& elements)
{
    if (column.size() != elements.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (column[i] != elements[i])
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const TextColumn& column)
{
    out << "{";
    for (size_t i = 0; i < column.size(); ++i)
        out << (i == 0 ? "\"" : ", \"") << column[i] << "\"";
    return out << "}";
}

} // namespace sitekeep
