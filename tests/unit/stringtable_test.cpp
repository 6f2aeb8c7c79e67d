#include <gtest/gtest.h>

#include <vector>

#include "app/StringTable.h"

namespace {
// A block as the resource compiler lays it out: length-prefixed strings, 0 for absent ones.
std::vector<char16_t> Block(const std::vector<std::u16string>& strings)
{
    std::vector<char16_t> block;
    for (const auto& s : strings) {
        block.push_back(static_cast<char16_t>(s.size()));
        block.insert(block.end(), s.begin(), s.end());
    }
    return block;
}
} // namespace

TEST(StringBlockName, SixteenIdsPerBlockCountingFromOne)
{
    struct Case {
        unsigned id, block;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{15, 1}, Case{16, 2}, Case{31, 2}, Case{32, 3}, Case{65535, 4096}})
        EXPECT_EQ(StringBlockName(c.id), c.block) << c.id;
}

TEST(StringFromBlock, FindsEachStringByItsPlaceInTheBlock)
{
    std::vector<std::u16string> strings(16);
    strings[0] = u"first";
    strings[1] = u"Kestu Glimmerhood";
    strings[7] = u"\u00e4\u00f6 \uac00";
    strings[15] = u"last";
    const auto block = Block(strings);
    struct Case {
        unsigned id;
        std::u16string text;
    };
    for (const Case& c :
         {Case{0, u"first"}, Case{1, u"Kestu Glimmerhood"}, Case{2, u""}, Case{7, u"\u00e4\u00f6 \uac00"},
          Case{15, u"last"}, Case{16 + 1, u"Kestu Glimmerhood"}, Case{48 + 15, u"last"}}) {
        const auto found = StringFromBlock(block, c.id);
        ASSERT_TRUE(found.has_value()) << c.id;
        EXPECT_EQ(*found, c.text) << c.id;
    }
}

TEST(StringFromBlock, AShortOrEmptyBlockHoldsNothing)
{
    const auto block = Block({u"one", u"two"});
    EXPECT_FALSE(StringFromBlock({}, 0).has_value());
    EXPECT_FALSE(StringFromBlock(block, 2).has_value());
    EXPECT_FALSE(StringFromBlock(block, 15).has_value());
    // A length running past the end of the data.
    const std::vector<char16_t> cut = {3, u'a', u'b'};
    EXPECT_FALSE(StringFromBlock(cut, 0).has_value());
    const std::vector<char16_t> exact = {2, u'a', u'b'};
    EXPECT_EQ(StringFromBlock(exact, 0).value_or(u"?"), u"ab");
}
