#include "def_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolveDefName, AddsTheExtensionWhenNeeded)
{
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"keys", "keys.def"},               // no extension
        {"keys.def", "keys.def"},           // already there
        {"keys.DEF", "keys.DEF.def"},       // the match is case-sensitive
        {"keys.txt", "keys.txt.def"},       // another extension is kept
        {"my.undef", "my.undef"},           // only the last three bytes are compared
        {"a.", "a..def"},                   // a dot alone is an extension
        {"dir.x\\keys", "dir.x\\keys.def"}, // the dot lies before the backslash
        {"c:keys", "c:keys.def"},           // ... or before a colon
        {"x.y:def", "x.y:def.def"},         // a name that ends in def after a colon has no dot
        {"dir.x/keys", "dir.x/keys.def"},   // a slash does not end the scan
        {"a.b/def", "a.b/def"},             // so this dot counts
        {".def", ".def"},                   // four bytes are enough
        {"def", "def.def"},                 // ends in def but has no dot
        {"de", "de.def"},                   // shorter than three bytes
        {"", ".def"},                       // an empty argument
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve_def_name(c.name), c.resolved) << c.name;
}

TEST(ResolveDefName, KeepsLongNamesWhole)
{
    std::string name(5000, 'k');
    EXPECT_EQ(resolve_def_name(name.c_str()), name + ".def");
}

}  // namespace
