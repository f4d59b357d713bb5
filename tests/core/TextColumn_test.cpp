#include "net/TextColumn.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

using sitekeep::TextColumn;

TEST(TextColumn, ElementsStayApartInOneBuffer)
{
    // Empty elements, a NUL byte and a blank keep their places.
    TextColumn column{"..", "", std::string_view("a\0b", 3), "read me.txt"};
    column.push_back("");
    ASSERT_EQ(column.size(), 5u);
    EXPECT_EQ(column[0], "..");
    EXPECT_EQ(column[1], "");
    EXPECT_EQ(column[2], std::string_view("a\0b", 3));
    EXPECT_EQ(column.at(3), "read me.txt");
    EXPECT_EQ(column[4], "");
    EXPECT_THROW(column.at(5), std::out_of_range);
    EXPECT_EQ(column, (std::vector<std::string>{"..", "", std::string("a\0b", 3), "read me.txt", ""}));
    EXPECT_NE(column, (std::vector<std::string>{"..", "", "ab", "read me.txt", ""}));
    // Same bytes split otherwise are another column.
    EXPECT_NE((TextColumn{"ab", "c"}), (TextColumn{"a", "bc"}));

    const std::vector<std::string> tail(column.begin() + 3, column.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"read me.txt", ""}));
    EXPECT_EQ(column.end() - column.begin(), 5);

    std::ostringstream shown;
    shown << TextColumn{"a", "b"};
    EXPECT_EQ(shown.str(), "{\"a\", \"b\"}");

    column.clear();
    EXPECT_TRUE(column.empty());
}

TEST(TextColumn, CopiesStandAloneAndMovesLeaveAnEmptyColumn)
{
    TextColumn column;
    column.reserve(2, 4);
    // Past the room reserved: the buffer grows and the elements stay as they were.
    for (int i = 0; i < 100; ++i)
        column.push_back(std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26)));
    ASSERT_EQ(column.size(), 100u);
    EXPECT_EQ(column[99], std::string(1, 'v'));
    EXPECT_EQ(column[97], std::string(6, 't'));

    TextColumn copy = column;
    column.clear();
    column.push_back("changed");
    EXPECT_EQ(copy.size(), 100u);
    EXPECT_EQ(copy[97], std::string(6, 't'));
    copy = copy; // NOLINT: assigning a column to itself keeps it
    EXPECT_EQ(copy[97], std::string(6, 't'));

    TextColumn moved = std::move(copy);
    EXPECT_EQ(moved[97], std::string(6, 't'));
    EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from column is empty and can be filled again
    copy.push_back("again");
    EXPECT_EQ(copy, (TextColumn{"again"}));
    copy = std::move(moved);
    EXPECT_EQ(copy.size(), 100u);
    EXPECT_TRUE(moved.empty()); // NOLINT
    EXPECT_EQ(TextColumn(), TextColumn{});
    EXPECT_NE(TextColumn{""}, TextColumn{});
}

} // namespace
