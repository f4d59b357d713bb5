#include "net/TextColumn.h"

#include <ostream>
#include <stdexcept>

namespace sitekeep {

TextColumn::TextColumn(std::initializer_list<std::string_view> elements)
{
    for (std::string_view element : elements)
        push_back(element);
}

std::string_view TextColumn::at(size_t i) const
{
    if (i >= size())
        throw std::out_of_range("TextColumn::at");
    return (*this)[i];
}

void TextColumn::push_back(std::string_view element)
{
    m_text.append(element);
    m_ends.push_back(m_text.size());
}

void TextColumn::reserve(size_t elements, size_t bytes)
{
    m_ends.reserve(elements);
    m_text.reserve(bytes);
}

void TextColumn::clear()
{
    m_text.clear();
    m_ends.clear();
}

std::vector<std::string> TextColumn::ToVector() const
{
    return std::vector<std::string>(begin(), end());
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
