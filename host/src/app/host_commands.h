#pragma once
// The host's own commands (callable from every window of our origin) and the
// hooks of the services behind them.
#include <vector>

#include "app/host_context.h"
#include "bridge/command.h"

namespace lumora {

// Builds the command table and sets the context's service hooks
// (ctx.onOpenDocuments). Every host command is registered here.
std::vector<Command> buildHostCommands(HostContext& ctx);

}  // namespace lumora
