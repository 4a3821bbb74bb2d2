/*
 * Builds the two bridge commands for the rescue-copy folder. Both start with one shared step that
 * asks the setup for the folder, creates it with its read-me where needed, and yields its path.
 * One command answers that path; the other hands it to the opener and answers null.
 */
#include "safety/safety_commands.h"

#include "safety/safety_copies.h"
#include "platform/sync_command.h"

namespace lumora {

std::vector<Command> safetyCopiesCommands(SafetyCopiesSetup setup) {
    // Holds its own copy of the setup, because the commands outlive this call and its parameter.
    auto ensure = [setup]() -> Result<std::string> {
        auto dir = setup.folder();
        if (!dir) return dir;
        return ensureSafetyCopiesDirAt(dir.value(), setup.supportEmail);
    };
    std::vector<Command> commands;
    commands.push_back(syncCommand("ensure_safety_copies_dir", RunsOn::MainThread,
                        [ensure](const Json&, const CommandContext&) -> Result<Json> {
                            auto dir = ensure();
                            if (!dir) return fail(dir.error());
                            return Json(dir.value());
                        }));
    commands.push_back(syncCommand("reveal_safety_copies", RunsOn::MainThread,
                        [ensure, opener = setup.opener](const Json&,
                                                        const CommandContext&) -> Result<Json> {
                            auto dir = ensure();
                            if (!dir) return fail(dir.error());
                            // The folder has been created by now, so the opener gets a path that
                            // exists.
                            if (auto shown = opener(dir.value()); !shown)
                                return fail(shown.error());
                            return Json(nullptr);
                        }));
    return commands;
}

}  // namespace lumora
