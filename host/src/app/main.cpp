#include "app/application.h"

namespace lumora {
AssetBundle uiAssets();  // the UI's built documents, embedded at build time
}

int main(int argc, char** argv) {
    lumora::AppOptions options;
    options.documents = lumora::uiAssets();
    return lumora::runApp(argc, argv, std::move(options));
}
