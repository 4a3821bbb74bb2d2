/*
 * Probes isAllowed with window labels and operation names, and checks the complete set each label
 * gets rather than single permissions. allowedFor tries every name in the two lists below and
 * collects those that pass; the parameterised test compares that set with the expected one, so a
 * permission too many fails just like one too few. Names outside the lists are not seen by that
 * comparison, which is why a separate test tries unknown ones. The last test checks the wildcard
 * matching of labels by itself.
 */
#include "bridge/permissions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace lumora {
namespace {

const std::vector<std::string> kFacilityOperations = {
    "event.listen",         "event.unlisten",      "event.emit",      "event.emitTo",
    "window.create",        "window.close",        "window.setFocus", "window.setTitle",
    "window.setFullScreen", "window.isFullScreen", "dialog.open",     "dialog.save",
    "dialog.message",       "fs.exists",           "fs.mkdir",        "fs.readDir",
    "fs.readFile",          "fs.readTextFile",     "fs.readLines",    "fs.writeFile",
    "fs.writeTextFile",     "fs.remove",           "process.exit",    "process.restart",
    "updater.check",        "updater.download",    "updater.install", "updater.downloadAndInstall",
};

// A command added here and allowed for the main window must also go into kMain, or the "main" case
// fails.
const std::vector<std::string> kHostCommands = {
    "open_url",
    "read_file_bytes",
    "show_emoji_picker",
    "take_pending_verse",
    "ensure_safety_copies_dir",
    "reveal_safety_copies",
    "calendar_has_feed",
    "calendar_set_feed_url",
    "calendar_fetch_ics",
    "calendar_clear_feed",
};

// Asks about each listed name in turn, so the result can only hold names from the two lists.
std::set<std::string> allowedFor(const std::string& label) {
    std::set<std::string> out;
    for (const auto* list : {&kFacilityOperations, &kHostCommands})
        for (const auto& command : *list)
            if (isAllowed(label, command)) out.insert(command);
    return out;
}

// Starts from all facility operations and adds the given names; a name given twice counts once
// because the result is a set.
std::set<std::string> facilitiesPlus(std::initializer_list<std::string> more) {
    std::set<std::string> out(kFacilityOperations.begin(), kFacilityOperations.end());
    out.insert(more.begin(), more.end());
    return out;
}

// Each window kind gets exactly what its documents use: the main window all
// host services; drafting windows the facilities and opening links from a
// card; the presenter, Today and mind map windows none of the host's own.
const std::set<std::string> kMain =
    facilitiesPlus({"open_url", "read_file_bytes", "show_emoji_picker", "take_pending_verse",
                    "ensure_safety_copies_dir", "reveal_safety_copies", "calendar_has_feed", "calendar_set_feed_url",
                    "calendar_fetch_ics", "calendar_clear_feed"});
const std::set<std::string> kDraft = facilitiesPlus({"open_url"});
const std::set<std::string> kPresenter = {"window.close", "window.setFullScreen", "window.isFullScreen"};
const std::set<std::string> kToday = {"window.close"};

struct PermissionCase {
    const char* label;
    std::set<std::string> allowed;
};

class WindowPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(WindowPermissions, AllowExactlyTheSetOfTheLabel) {
    EXPECT_EQ(allowedFor(GetParam().label), GetParam().allowed);
}

// The labels next to the real ones show how strict matching is: "draft-" passes because the
// wildcard may stand for nothing, while "today-2", "mainx", "Main" and "xdraft-1" get nothing, so
// matching covers the whole label and respects case.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowPermissions,
    ::testing::Values(PermissionCase{"main", kMain}, PermissionCase{"draft-42", kDraft},
                      PermissionCase{"draft-", kDraft}, PermissionCase{"presenter-17", kPresenter},
                      PermissionCase{"today", kToday}, PermissionCase{"mindmap-1700000000000", {}},
                      PermissionCase{"today-2", {}}, PermissionCase{"mainx", {}}, PermissionCase{"Main", {}},
                      PermissionCase{"xdraft-1", {}}, PermissionCase{"", {}}, PermissionCase{"board", {}}),
    lumora::testing::namedBy([](const PermissionCase& c) { return std::string("label ") + c.label; }));

// "fs.*" must not work as a command that stands for a group, and "open_url " with its trailing
// space must not be trimmed into the allowed "open_url".
TEST(Permissions, UnknownCommandsAreRefusedEvenForMain) {
    for (const char* op : {"shell.execute", "fs.*", "window.*", "http.fetch", "", "open_url ", "e2e_echo"})
        EXPECT_FALSE(isAllowed("main", op)) << op;
}

TEST(LabelPattern, WildcardMatchesAnyRun) {
    // The text around a star is literal and must be there: "draft-*" refuses "draft" for want of
    // the dash. A star may take nothing, as "*" does on "", and without one the whole label must
    // be equal.
    const struct {
        const char* pattern;
        const char* label;
        bool matches;
    } cases[] = {
        {"draft-*", "draft-1700000000000", true},
        {"draft-*", "draft", false},
        {"*", "", true},
        {"*-*", "a-b-c", true},
        {"a*c", "abbbc", true},
        {"a*c", "abbbd", false},
        {"today", "today", true},
        {"today", "todays", false},
        {"*day", "today", true},
    };
    for (const auto& c : cases) EXPECT_EQ(labelMatches(c.pattern, c.label), c.matches) << c.pattern << " / " << c.label;
}

}  // namespace
}  // namespace lumora
