// Which keys the view hands to the page instead of WebKitGTK's bindings.
#include <gtest/gtest.h>

#include "platform/page_keys.h"

namespace lumora {
namespace {

// One key press with its modifier state, and the key value the replayed event should carry.
struct KeyCase {
    const char* name;
    guint keyval;
    GdkModifierType state;
    const char* key;  // nullptr: left to WebKit
};

class PageOwnedKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PageOwnedKeys, ReplaysOnlyTheEmojiBindings) {
    const auto& c = GetParam();
    auto script = pageOwnedKeyScript(c.keyval, c.state);
    // No script means the press is left alone, so there is nothing further to check.
    if (!c.key) {
        EXPECT_FALSE(script.has_value());
        return;
    }
    ASSERT_TRUE(script.has_value());
    // The script is checked by fragments, leaving its other text free to change. The closing quote
    // is part of the search, so a longer key name would not match.
    EXPECT_NE(script->find(std::string("key: '") + c.key + "'"), std::string::npos) << *script;
    EXPECT_NE(script->find("ctrlKey: true"), std::string::npos);
    EXPECT_NE(script->find("'keydown'"), std::string::npos);
}

// Ctrl alone must be held: Shift or Alt makes it a different shortcut, and Ctrl with another key
// is not replayed. The casts are needed because C++ does not turn an integer back into
// GdkModifierType by itself. The names go to gtest unchanged, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageOwnedKeys,
    ::testing::Values(KeyCase{"CtrlSemicolon", GDK_KEY_semicolon, GDK_CONTROL_MASK, ";"},
                      KeyCase{"CtrlPeriod", GDK_KEY_period, GDK_CONTROL_MASK, "."},
                      // Lock keys do not change what was meant.
                      KeyCase{"CtrlSemicolonCapsLock", GDK_KEY_semicolon,
                              static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_LOCK_MASK), ";"},
                      KeyCase{"PlainSemicolon", GDK_KEY_semicolon, static_cast<GdkModifierType>(0), nullptr},
                      KeyCase{"CtrlShiftSemicolon", GDK_KEY_semicolon,
                              static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK), nullptr},
                      KeyCase{"CtrlAltPeriod", GDK_KEY_period,
                              static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_ALT_MASK), nullptr},
                      KeyCase{"CtrlS", GDK_KEY_s, GDK_CONTROL_MASK, nullptr},
                      KeyCase{"CtrlComma", GDK_KEY_comma, GDK_CONTROL_MASK, nullptr}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumora
