#include "bridge/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora {
namespace {

const std::vector<std::string> kAllOperations = {
    "event.listen",   "event.unlisten",  "event.emit",          "event.emitTo",        "window.create",
    "window.close",   "window.setFocus", "window.setTitle",     "window.setFullScreen", "window.isFullScreen",
    "dialog.open",    "dialog.save",     "dialog.message",      "fs.exists",           "fs.mkdir",
    "fs.readDir",     "fs.readFile",     "fs.readTextFile",     "fs.readLines",        "fs.writeFile",
    "fs.writeTextFile", "fs.remove",     "process.exit",        "process.restart",     "updater.check",
    "updater.download", "updater.install", "updater.downloadAndInstall",
};

std::vector<std::string> allowedFor(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& op : kAllOperations)
        if (isAllowed(label, op)) out.push_back(op);
    return out;
}

struct PermissionCase {
    const char* label;
    std::vector<std::string> allowed;
};

class WindowPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(WindowPermissions, AllowExactlyTheSetOfTheLabel) {
    EXPECT_EQ(allowedFor(GetParam().label), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowPermissions,
    ::testing::Values(PermissionCase{"main", kAllOperations}, PermissionCase{"draft-42", kAllOperations},
                      PermissionCase{"draft-", kAllOperations},
                      PermissionCase{"presenter-17", {"window.close", "window.setFullScreen", "window.isFullScreen"}},
                      PermissionCase{"today", {"window.close"}},
                      PermissionCase{"today-2", {}}, PermissionCase{"mainx", {}}, PermissionCase{"Main", {}},
                      PermissionCase{"xdraft-1", {}}, PermissionCase{"", {}}, PermissionCase{"board", {}}));

TEST(Permissions, UnknownOperationsAreRefusedEvenForMain) {
    for (const char* op : {"shell.execute", "fs.*", "window.*", "http.fetch", ""}) EXPECT_FALSE(isAllowed("main", op)) << op;
}

TEST(LabelPattern, WildcardMatchesAnyRun) {
    const struct {
        const char* pattern;
        const char* label;
        bool matches;
    } cases[] = {
        {"draft-*", "draft-1700000000000", true}, {"draft-*", "draft-", true}, {"draft-*", "draft", false},
        {"*", "", true},   {"*-*", "a-b-c", true}, {"a*c", "abbbc", true},  {"a*c", "abbbd", false},
        {"today", "today", true}, {"today", "todays", false}, {"*day", "today", true},
    };
    for (const auto& c : cases) EXPECT_EQ(labelMatches(c.pattern, c.label), c.matches) << c.pattern << " / " << c.label;
}

}  // namespace
}  // namespace lumora
