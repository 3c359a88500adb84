/*
 * Tests for OCore's currency formatting, which writes the amount with thousands groups in place of
 * the first _NUMBER_ marker of a rule, and for its message boxes. The rule and ThousandsSeparator
 * are static, so the fixture resets both to "$_NUMBER_" and "," after each test that changes them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/OCore.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"

namespace {

class OCoreCurrency : public ::testing::Test {
protected:
    // Restoring here keeps one test's rule or separator from changing the output of later tests.
    ~OCoreCurrency() override {
        OCore::SetCurrencyRule("$_NUMBER_");
        OCore::ThousandsSeparator = ",";
    }
};

TEST_F(OCoreCurrency, DefaultRuleGroupsThousandsAndKeepsTheSign) {
    // Cases cover group boundaries such as 999, 1000 and 1000001, the minus sign placed after the
    // rule's prefix, and both int32 limits; INT_MIN's magnitude does not fit in int32_t.
    const std::pair<int32_t, const char*> cases[] = {
        {1234567, "$1,234,567"}, {7, "$7"},         {1000, "$1,000"},
        {0, "$0"},               {999, "$999"},     {1000001, "$1,000,001"},
        {-5, "$-5"},             {-1000, "$-1,000"}, {-1234567, "$-1,234,567"},
        {INT_MAX, "$2,147,483,647"}, {INT_MIN, "$-2,147,483,648"},
    };
    for (auto [value, text] : cases) EXPECT_STREQ(OCore::GetFormattedCurrency(value), text) << value;
}

TEST_F(OCoreCurrency, RuleAndSeparatorFromTheData) {
    OCore::SetCurrencyRule("_NUMBER_ EUR");
    OCore::ThousandsSeparator = ".";
    EXPECT_STREQ(OCore::GetFormattedCurrency(1000), "1.000 EUR");
    OCore::ThousandsSeparator = ",";
    EXPECT_STREQ(OCore::GetFormattedCurrency(1000), "1,000 EUR");
    // Only the first marker takes the amount.
    OCore::SetCurrencyRule("_NUMBER_ (_NUMBER_)");
    EXPECT_STREQ(OCore::GetFormattedCurrency(7), "7 (_NUMBER_)");
}

// Percent signs in the rule or the separator come out literally, as shown by "%s" used as a
// separator.
TEST_F(OCoreCurrency, PercentSignsInTheRuleStayText) {
    OCore::SetCurrencyRule("%s%s_NUMBER_%n%d");
    EXPECT_STREQ(OCore::GetFormattedCurrency(1234), "%s%s1,234%n%d");
    OCore::ThousandsSeparator = "%s";
    EXPECT_STREQ(OCore::GetFormattedCurrency(1234), "%s%s1%s234%n%d");
}

// A rule with no _NUMBER_ marker is rejected at once with a panic.
TEST_F(OCoreCurrency, RuleWithoutMarkerIsFatal) {
    testsupport::LogCapture log;
    EXPECT_PANIC(OCore::SetCurrencyRule("%s%s EUR"),
                 "Invalid Currency Rule! _NUMBER_ string is missing from Currency Rule!");
}

// Non-ASCII UTF-8 caption and text must arrive byte for byte, with a warning icon and a single Ok
// button.
TEST(OCore, MessageBoxTextsArrive) {
    testsupport::RecordingMessageBoxes boxes;
    OCore::ShowMessageBox("Caf\xC3\xA9", "\xF0\x9F\x98\x80 ok");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Caf\xC3\xA9");
    EXPECT_EQ(boxes.Boxes()[0].text, "\xF0\x9F\x98\x80 ok");
    EXPECT_EQ(boxes.Boxes()[0].icon, os::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes.Boxes()[0].buttons, os::MessageBoxButtons::Ok);
}

}  // namespace
