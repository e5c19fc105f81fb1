/*
 * Tests how CMailAddressList parses, edits and prints semicolon-separated "Name <address>"
 * entries. A name written without brackets keeps the address it already had, or gets an empty one.
 * A name given twice keeps only its last address.
 */
#include "CMailAddressList.h"

#include <gtest/gtest.h>

namespace {

using Orrin::CMailAddressList;

TEST(CMailAddressList, ParsesNamesAndAddresses) {
    CMailAddressList list;
    list.SetFromText("  Ann Lee <ann@example.org> ; Bob  ");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(*list.Lookup("Ann Lee"), "ann@example.org");
    EXPECT_EQ(*list.Lookup("Bob"), "");
    EXPECT_EQ(list.ToText(), "Ann Lee <ann@example.org>; Bob <>");
}

TEST(CMailAddressList, EditingKeepsResolvedAddresses) {
    CMailAddressList list;
    list.SetFromText("Ann <ann@example.org>; Bob <bob@example.org>");
    // A bare "Ann" keeps the address from the previous text. Bob is not named again, so his entry
    // is dropped.
    list.SetFromText("Ann; Carl <carl@example.org>");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(*list.Lookup("Ann"), "ann@example.org");
    EXPECT_EQ(list.Lookup("Bob"), nullptr);
    EXPECT_EQ(*list.Lookup("Carl"), "carl@example.org");

    // A duplicate name leaves one entry, and that entry holds the later address.
    list.SetFromText("Dee <one@example.org>; Dee <two@example.org>");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(*list.Lookup("Dee"), "two@example.org");
}

TEST(CMailAddressList, EmptyAndSingle) {
    CMailAddressList list;
    EXPECT_EQ(list.ToText(), "");
    list.SetFromText("   ");
    EXPECT_TRUE(list.empty());
    list.Set("Eve", "eve@example.org");
    EXPECT_EQ(list.ToText(), "Eve <eve@example.org>");
    EXPECT_TRUE(list.Remove("Eve"));
    EXPECT_FALSE(list.Remove("Eve"));
}

} // namespace
