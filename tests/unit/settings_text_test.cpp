/*
 * Pins down how settings values turn into text and back. Tables of texts run through the integer
 * and boolean parsers, where an empty optional means the text is refused, not read as zero or
 * false. The formatting tests fix the exact spelling written out, and a last test feeds formatted
 * integers back to the parser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "settings/SettingsText.h"

using settings::FormatBoolean;
using settings::FormatInteger;
using settings::ParseBooleanWord;
using settings::ParseInteger;

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// On a failure the text is shown in quotes, which makes blanks and the empty string visible.
TEST_P(ParseIntegerTest, ReadsDecimalWithSignAndDollarHex)
{
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Decimal texts must fit a signed 32-bit integer: 2147483647 passes and 2147483648 is refused. Hex
// texts may fill all 32 bits and are read as two's complement, so $FFFFFFFF is -1, while
// $100000000 needs a 33rd bit and is refused. A minus may stand before the dollar sign, as in -$10
// for -16. Blanks, a plus sign and trailing characters are refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"150", 150}, IntegerCase{"-1", -1}, IntegerCase{"-0", 0},
                      IntegerCase{"007", 7}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN}, IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"$FF", 255}, IntegerCase{"$ff", 255},
                      IntegerCase{"$0000FF", 255}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"$FF00000F", static_cast<std::int32_t>(0xFF00000Fu)},
                      IntegerCase{"$100000000", std::nullopt}, IntegerCase{"-$10", -16}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"", std::nullopt}, IntegerCase{"abc", std::nullopt},
                      IntegerCase{"12a", std::nullopt}, IntegerCase{" 1", std::nullopt},
                      IntegerCase{"1 ", std::nullopt}, IntegerCase{"+1", std::nullopt},
                      IntegerCase{"--1", std::nullopt}, IntegerCase{"$G", std::nullopt},
                      IntegerCase{"1.5", std::nullopt}, IntegerCase{"TRUE", std::nullopt},
                      // Leading zeros of any length, found by fuzzing the parser.
                      IntegerCase{"00000000000000000000000000000000000000000000000000000000000000002", 2},
                      IntegerCase{"$00000000000000000000000000000000000000001F", 31},
                      IntegerCase{"-0000000000000000000000000000002147483648", INT32_MIN}));

struct WordCase {
    std::string text;
    std::optional<bool> expected;
};

class ParseBooleanWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ParseBooleanWordTest, KnowsTheSixWordsInAnyCase)
{
    EXPECT_EQ(ParseBooleanWord(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Y and N are the accepted short forms; other beginnings such as T or YE are refused. So are the
// digits 1 and 0, which keeps numbers apart from boolean words. Blanks are not trimmed.
INSTANTIATE_TEST_SUITE_P(Words, ParseBooleanWordTest,
                         ::testing::Values(WordCase{"TRUE", true}, WordCase{"true", true}, WordCase{"True", true},
                                           WordCase{"YES", true}, WordCase{"yes", true}, WordCase{"Y", true},
                                           WordCase{"y", true}, WordCase{"FALSE", false}, WordCase{"false", false},
                                           WordCase{"NO", false}, WordCase{"no", false}, WordCase{"N", false},
                                           WordCase{"n", false}, WordCase{"1", std::nullopt},
                                           WordCase{"0", std::nullopt}, WordCase{"", std::nullopt},
                                           WordCase{"T", std::nullopt}, WordCase{"YE", std::nullopt},
                                           WordCase{" TRUE", std::nullopt}, WordCase{"TRUEX", std::nullopt}));

// Parsing takes several words for each value, but writing uses one fixed spelling in capitals.
TEST(FormatBoolean, WritesTheFirstWordOfEachList)
{
    EXPECT_EQ(FormatBoolean(true), "TRUE");
    EXPECT_EQ(FormatBoolean(false), "FALSE");
}

TEST(FormatInteger, WritesDecimalWithMinusWhenNegative)
{
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(150), "150");
    // The signed reading of $FF00000F from the parser table above.
    EXPECT_EQ(FormatInteger(-16777201), "-16777201");
    // The smallest value has no positive counterpart in 32 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
}

TEST(FormatInteger, RoundTripsThroughParse)
{
    // Covers zero, both signs and both ends of the range; 0x00FF8040 is written as 16744512.
    for (std::int32_t v : {0, 1, -1, 255, 0x00FF8040, INT32_MAX, INT32_MIN})
        EXPECT_EQ(ParseInteger(FormatInteger(v)), v);
}
