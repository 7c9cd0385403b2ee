// Reading the number a text begins with.

#include <gtest/gtest.h>

#include "platform/leading_number.h"

namespace qdx {
namespace {

TEST(LeadingNumber, Table) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"  7", 7},
        {"\t-3x", -3},
        {" \t 42 17", 42},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+5", 5},
        {"+-5", 0},
        {"- 5", 0},
        {"\n5", 0},  // only blanks and tabs are skipped
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"4294967297", INT32_MAX},  // would wrap to 1
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999x", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qdx
