/*
 * Runs a throwaway HTTPS server as a child process for as long as the object lives. The
 * constructor makes a folder, has openssl write a key and certificate into it, spawns the Python
 * script and blocks until the script reports its port, so url() and port() are usable once
 * construction returns. The destructor undoes this in reverse: it stops the child, then deletes
 * the folder that held the certificate.
 */
#pragma once
// Starts https_server.py on 127.0.0.1 with a certificate made for this run.
// Only the tests trust it: its path goes to the HTTP client as the CA file.
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::testing {

class LocalHttpsServer {
public:
    // `filesDir`, when given, is served under /files/<name>.
    explicit LocalHttpsServer(const std::string& filesDir = {}) {
        // Process id plus counter keeps folders apart between processes and within one: the first
        // server of process 4321 gets lumora-https-4321-0, the next one lumora-https-4321-1.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-https-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        cert_ = (dir_ / "cert.pem").string();
        const std::string key = (dir_ / "key.pem").string();
        // The key stays unencrypted so that nothing asks for a passphrase. The IP entry in
        // subjectAltName is needed because url() addresses the server by IP, and clients match
        // that against this entry.
        run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
             "-nodes", "-keyout", key, "-out", cert_, "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1"});
        const std::string script =
            (std::filesystem::path(__FILE__).parent_path() / "https_server.py").string();
        std::vector<std::string> argv{"python3", script, cert_, key};
        if (!filesDir.empty()) argv.push_back(filesDir);
        auto raw = cArgs(argv);
        gint out = -1;
        GError* error = nullptr;
        // DO_NOT_REAP_CHILD leaves the exit status for the waitpid in the destructor. Standard
        // output alone is piped, since the port arrives there.
        if (!g_spawn_async_with_pipes(nullptr, raw.data(), nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH |
                                                               G_SPAWN_DO_NOT_REAP_CHILD),
                                      nullptr, nullptr, &pid_, nullptr, &out, nullptr, &error)) {
            std::string m = error->message;
            g_error_free(error);
            throw std::runtime_error("cannot start the test server: " + m);
        }
        // Reads byte by byte up to the first newline or the end of the stream. A line "PORT 8443"
        // gives port 8443; a child that exits early gives an empty line and so the exception
        // below.
        std::string line;
        char c = 0;
        while (read(out, &c, 1) == 1 && c != '\n') line += c;
        close(out);
        if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("test server did not start");
        port_ = std::stoi(line.substr(5));
    }

    ~LocalHttpsServer() {
        if (pid_ > 0) {
            // The pid check matters because kill with pid 0 would signal the whole process group.
            // Waiting afterwards avoids a zombie and ensures the child is gone before its files
            // are.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            g_spawn_close_pid(pid_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // A copy would stop the same child and delete the same folder a second time.
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& caFile() const { return cert_; }
    int port() const { return port_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    // The pointers borrow from `argv`, which must outlive the result. The closing null ends the
    // list for GLib.
    static std::vector<gchar*> cArgs(const std::vector<std::string>& argv) {
        std::vector<gchar*> raw;
        for (const auto& a : argv) raw.push_back(const_cast<gchar*>(a.c_str()));
        raw.push_back(nullptr);
        return raw;
    }
    // Fails both when the program cannot be started and when it exits with a non-zero status;
    // `error` is set only in the first case.
    static void run(const std::vector<std::string>& argv) {
        auto raw = cArgs(argv);
        gint status = 0;
        GError* error = nullptr;
        if (!g_spawn_sync(nullptr, raw.data(), nullptr,
                          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                   G_SPAWN_STDERR_TO_DEV_NULL),
                          nullptr, nullptr, nullptr, nullptr, &status, &error) ||
            !g_spawn_check_wait_status(status, nullptr)) {
            if (error) g_error_free(error);
            throw std::runtime_error("cannot make the test certificate");
        }
    }

    std::filesystem::path dir_;
    std::string cert_;
    GPid pid_ = 0;
    int port_ = 0;
};

}  // namespace lumora::testing
