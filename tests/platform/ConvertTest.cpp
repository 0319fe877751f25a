/*
 * Runs a table of texts through StrToInt and checks each outcome: the converted number, or a
 * PlatformError whose message quotes the input text unchanged.
 */
#include "platform/Convert.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"

namespace zorv {
namespace {

TEST(StrToInt, AcceptsOnlyASignedDecimalWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Both 32-bit limits appear with their neighbours: 2147483647 converts and 2147483648 does
    // not.
    const Case cases[] = {
        {"42", 42},
        {"  -3", -3},
        {"-3  ", std::nullopt},  // trailing blanks are an error
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"+7", 7},
        {"+-7", std::nullopt},
        {"007", 7},
        {"３", std::nullopt},  // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.value) {
            EXPECT_EQ(StrToInt(text), *c.value);
        } else {
            // Reaching ADD_FAILURE means StrToInt returned without throwing; it records the
            // failure and the loop goes on to the next case.
            try {
                StrToInt(text);
                ADD_FAILURE() << "converted";
            } catch (const PlatformError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' は整数ではありません").arg(text));
            }
        }
    }
}

}  // namespace
}  // namespace zorv
