/*
 * Converts byte strings from several code pages to UTF-8 with Platform::CodePageToUtf8 and
 * compares each result with the expected text, naming the failing case.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    int codePage;
    // std::nullopt means the conversion is expected to fail, as it does for a code page that is
    // not known.
    std::optional<std::string> utf8;
};

TEST(CodePage, ConvertsToUtf8) {
    const Case cases[] = {
        {"Central European", "\x8A\xE8", 1250, "\xC5\xA0\xC4\x8D"},  // Š č
        {"Macintosh Roman", "\x8E\xA5", 10000, "\xC3\xA9\xE2\x80\xA2"}, // é •
        {"Shift-JIS", "\x82\xA0", 932, "\xE3\x81\x82"},              // あ
        {"Shift-JIS cut short", "a\x82", 932, "a\xEF\xBF\xBD"},
        {"unknown code page", "abc", 99999, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::CodePageToUtf8(c.bytes, c.codePage), c.utf8) << c.name;
}

} // namespace
