#pragma once
// The window, event, dialog and process facilities offered to the pages
// (the file facility lives in bridge/fs_facility.h). Permissions are applied
// by the dispatcher before any of these run.
#include <vector>

#include "app/host_context.h"
#include "bridge/command.h"

namespace lumora {

std::vector<Command> windowFacilityCommands(HostContext& ctx);
std::vector<Command> eventFacilityCommands(HostContext& ctx);
std::vector<Command> dialogFacilityCommands(HostContext& ctx);
std::vector<Command> processFacilityCommands(HostContext& ctx);

}  // namespace lumora
