/*
 * Builds the shared context and turns each event delivery into script run in the labelled window;
 * deliveries made while there is no web host are dropped.
 */
#include "app/host_context.h"

#include "bridge/bridge_script.h"
#include "platform/web_host.h"

namespace lumora {

// The file scope reads the safetyCopiesDir member, which must stay declared above it.
HostContext::HostContext(std::string appDataDirIn, std::string safetyCopiesDirIn)
    : appDataDir(std::move(appDataDirIn)),
      safetyCopiesDir(std::move(safetyCopiesDirIn)),
      events([this](const std::string& label, const std::string& event, const Json& payload) {
          if (webHost) webHost->evaluate(label, eventDispatchScript(event, payload));
      }),
      fileScope(std::make_shared<FileScope>(safetyCopiesDir)) {}

}  // namespace lumora
