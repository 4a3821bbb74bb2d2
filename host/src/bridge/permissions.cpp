#include "bridge/permissions.h"

#include <algorithm>
#include <array>
#include <span>

namespace lumora {
namespace {

struct PermissionSet {
    std::span<const std::string_view> labels;
    std::span<const std::string_view> operations;
};

// The main window and drafting windows: every facility the UI layer uses,
// and opening a web link from a card's text.
constexpr std::string_view kFullLabels[] = {"main", "draft-*"};
constexpr std::string_view kFullOperations[] = {
    "open_url",
    "event.listen",        "event.unlisten",     "event.emit",        "event.emitTo",
    "window.create",       "window.close",       "window.setFocus",   "window.setTitle",
    "window.setFullScreen", "window.isFullScreen",
    "dialog.open",         "dialog.save",        "dialog.message",
    "fs.exists",           "fs.mkdir",           "fs.readDir",        "fs.readFile",
    "fs.readTextFile",     "fs.readLines",       "fs.writeFile",      "fs.writeTextFile",
    "fs.remove",
    "process.exit",        "process.restart",
    "updater.check",       "updater.download",   "updater.install",   "updater.downloadAndInstall",
};

// The Cube Presenter: its own window's full screen and closing.
constexpr std::string_view kPresenterLabels[] = {"presenter-*"};
constexpr std::string_view kPresenterOperations[] = {"window.close", "window.isFullScreen",
                                                     "window.setFullScreen"};

// The Today window may only close itself.
constexpr std::string_view kTodayLabels[] = {"today"};
constexpr std::string_view kTodayOperations[] = {"window.close"};

// The host's own services that only the main window calls: document opening,
// the Safety Copies folder, the emoji chooser of its Create menu and the
// calendar feed (another window asks the main window for events instead).
constexpr std::string_view kMainLabels[] = {"main"};
constexpr std::string_view kMainOperations[] = {
    "read_file_bytes",          "take_pending_verse",    "show_emoji_picker",
    "ensure_safety_copies_dir", "reveal_safety_copies",
    "calendar_has_feed",        "calendar_set_feed_url", "calendar_fetch_ics", "calendar_clear_feed",
};

constexpr std::array<PermissionSet, 4> kPermissionSets{{
    {kFullLabels, kFullOperations},
    {kMainLabels, kMainOperations},
    {kPresenterLabels, kPresenterOperations},
    {kTodayLabels, kTodayOperations},
}};

}  // namespace

bool labelMatches(std::string_view pattern, std::string_view label) {
    // Greedy match with backtracking to the last "*".
    std::size_t p = 0, l = 0, starP = std::string_view::npos, starL = 0;
    while (l < label.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starL = l;
        } else if (p < pattern.size() && pattern[p] == label[l]) {
            ++p;
            ++l;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            l = ++starL;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool labelMatchesAny(const std::vector<std::string>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return labelMatches(pattern, label); });
}

bool isAllowed(std::string_view label, std::string_view operation) {
    return std::any_of(kPermissionSets.begin(), kPermissionSets.end(), [&](const PermissionSet& set) {
        const bool labelOk = std::any_of(set.labels.begin(), set.labels.end(),
                                         [&](std::string_view pattern) { return labelMatches(pattern, label); });
        return labelOk && std::find(set.operations.begin(), set.operations.end(), operation) != set.operations.end();
    });
}

}  // namespace lumora
