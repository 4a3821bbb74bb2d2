/*
 * Runs the command line tool on files in one folder and hands the results back as strings. A key
 * pair is generated when its object is constructed, and each signature goes through a message file
 * and a signature file beside the keys. The folder is not removed here, so the caller has to clean
 * it up.
 */
#pragma once
// Makes minisign key pairs and signatures with the `minisign` program, so
// the verifier is checked against an independent implementation.
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::testing {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an exception.
inline std::string readFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the program to end and throws if it could not start or exited with a non-zero status.
// Its output is discarded, so the exception names just the program.
inline void runTool(const std::vector<std::string>& argv) {
    std::vector<gchar*> raw;
    for (const auto& a : argv) raw.push_back(const_cast<gchar*>(a.c_str()));
    raw.push_back(nullptr);
    gint status = 0;
    GError* error = nullptr;
    const bool ok = g_spawn_sync(nullptr, raw.data(), nullptr,
                                 static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH |
                                                          G_SPAWN_STDOUT_TO_DEV_NULL |
                                                          G_SPAWN_STDERR_TO_DEV_NULL),
                                 nullptr, nullptr, nullptr, nullptr, &status, &error) &&
                    g_spawn_check_wait_status(status, nullptr);
    if (error) g_error_free(error);
    if (!ok) throw std::runtime_error("command failed: " + argv.front());
}

class MinisignKeyPair {
public:
    explicit MinisignKeyPair(const std::filesystem::path& dir) : dir_(dir) {
        std::filesystem::create_directories(dir_);
        // -W makes a secret key without a password, so neither this call nor sign() stops at a
        // prompt; -f overwrites keys left in the folder.
        runTool({"minisign", "-G", "-W", "-f", "-p", pubPath(), "-s", secPath()});
    }
    // The key file text, and the one-line Base64 form of it.
    std::string publicKeyFile() const { return readFileText(pubPath()); }
    std::string publicKeyBase64() const {
        const std::string file = publicKeyFile();
        gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(file.data()), file.size());
        std::string out(b64);
        g_free(b64);
        return out;
    }
    // Signature file text for `bytes`; `legacy` makes the un-prehashed form.
    std::string sign(const std::string& bytes, bool legacy = false,
                     const std::string& comment = "release") const {
        const auto message = dir_ / "message.bin";
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before minisign reads them. Each call reuses the same two file names, so calls on one
        // key pair must not overlap.
        std::ofstream(message, std::ios::binary) << bytes;
        const auto sig = dir_ / "message.minisig";
        std::vector<std::string> argv{"minisign", "-S", "-s", secPath(), "-m", message.string(),
                                      "-x", sig.string(), "-t", comment};
        if (legacy) argv.push_back("-l");
        runTool(argv);
        return readFileText(sig);
    }

private:
    std::string pubPath() const { return (dir_ / "key.pub").string(); }
    std::string secPath() const { return (dir_ / "key.sec").string(); }
    std::filesystem::path dir_;
};

// Encodes by length, so embedded nul bytes are kept, and the result has no line breaks.
inline std::string base64(const std::string& text) {
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
    std::string out(b64);
    g_free(b64);
    return out;
}

}  // namespace lumora::testing
