#pragma once
// The single entry of the bridge: takes a page's message, finds the command,
// applies the window permissions and runs it where it declares, always
// answering with a JSON value or a plain-text error.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bridge/command.h"

namespace lumora {

class Dispatcher {
public:
    // Later commands of the same name replace earlier ones.
    void add(Command command);
    void add(std::vector<Command> commands);
    // Test and benchmark probes: commands outside the permission table that
    // every window may call. Never used for the product's own commands.
    void addProbes(std::vector<Command> probes);

    bool has(const std::string& name) const { return commands_.contains(name); }

    // `message` is what the page sent: {"cmd": text, "args": object}.
    // `senderLabel` comes from the host's own record of the sending view.
    void dispatch(Json message, const std::string& senderLabel, Reply reply) const;

private:
    std::unordered_map<std::string, Command> commands_;
    std::unordered_set<std::string> probes_;
};

}  // namespace lumora
