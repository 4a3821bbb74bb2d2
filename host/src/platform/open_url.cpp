#include "platform/open_url.h"

#include <glib.h>

#include "bridge/args.h"
#include "platform/unicode_space.h"
#include "platform/sync_command.h"

namespace lumora {

bool isOpenableUrl(std::string_view url) {
    const std::string test = trimWhiteSpace(url);
    if (test.size() < 7) return false;
    for (const char* prefix : {"http://", "https://", "mailto:"}) {
        const std::string_view p(prefix);
        if (g_ascii_strncasecmp(test.c_str(), prefix, p.size()) == 0)
            return true;
    }
    return false;
}

Command openUrlCommand(Opener opener) {
    return syncCommand("open_url", RunsOn::MainThread,
            [opener](const Json& args, const CommandContext&) -> Result<Json> {
                auto url = requireText(args, "url");
                if (!url) return fail(url.error());
                if (!isOpenableUrl(url.value())) return fail(kOnlyWebAndMailLinks);
                // The opener gets the trimmed text that passed the test: with a
                // leading space the system opener would take it for a file path.
                if (auto started = opener(trimWhiteSpace(url.value())); !started) return fail(started.error());
                return Json(nullptr);
            });
}

}  // namespace lumora
