// Lumora's own host, plus a page script that writes a generated universe's
// .verse text into the Safety Copies folder through the bridge (fs.writeTextFile
// with fsync, the text posted as a request body as rescue copies do), and a command that writes the same bytes with plain
// write/fsync/rename/fsync-folder into the same folder. Rounds alternate the
// order so that neither side always meets a warmer page cache.
// LUMORA_BENCH_MB sets the size (default 200), LUMORA_BENCH_ROUNDS the rounds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"

namespace lumora {
// Each benchmark program declares this itself; main calls it once and gives the documents to
// AppOptions, so it has to match the definition linked in.
AssetBundle uiAssets();
}

using namespace lumora;

namespace {

// Only an unset variable gives the fallback. Text that does not begin with a number gives 0
// through atoi, so LUMORA_BENCH_ROUNDS=x means no rounds, not three.
int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

// Builds the page side of the run as one script, with the two numbers pasted in as constants. The
// generator starts from a fixed seed, so two runs of the same size write the same text and their
// times can be compared.
std::string pageScript(int megabytes, int rounds) {
    // The sessionStorage mark keeps a reload from starting a second run, and the check on
    // window.top keeps frames out. With 200 MB the loop adds cards until their counted size passes
    // 209,715,200; a card counts for roughly 2,900, which makes some 70,000 cards. Card 0 always
    // opens a globe (0 % 28 is 0), so there is a last globe to add its id to. The text is plain
    // ASCII, which is why text.length can be reported as bytes.
    return "(() => {\n"
           "  if (window.top !== window || sessionStorage.getItem('bench-rescue')) return;\n"
           "  sessionStorage.setItem('bench-rescue', '1');\n"
           "  const MB = " + std::to_string(megabytes) + ", ROUNDS = " + std::to_string(rounds) + ";\n"
           "  const host = window.__lumoraInternals;\n"
           "  let seed = 7;\n"
           "  const rand = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;\n"
           "  const words = ['orbit', 'harbour', 'lantern', 'quiet', 'ember', 'meridian', 'thistle', 'drift', 'signal', 'atlas'];\n"
           "  const para = (n) => Array.from({ length: n }, () => words[Math.floor(rand() * words.length)]).join(' ');\n"
           "  // A universe shaped like a stored one: globes, cards with rich text.\n"
           "  function universe() {\n"
           "    const cards = {}, globes = [];\n"
           "    let size = 0, i = 0;\n"
           "    while (size < MB * 1024 * 1024) {\n"
           "      const id = 'card-' + i.toString(36);\n"
           "      const html = '<p>' + para(300) + '</p><p>' + para(100) + '</p>';\n"
           "      cards[id] = { id, title: 'Card ' + i, html, updatedAt: 1767225600000 + i };\n"
           "      if (i % 28 === 0) globes.push({ id: 'globe-' + i, title: 'Globe ' + i, x: rand(), y: rand(), cardIds: [] });\n"
           "      globes[globes.length - 1].cardIds.push(id);\n"
           "      size += html.length + 120; i++;\n"
           "    }\n"
           "    const bundle = { appState: JSON.stringify({ globes }), cards };\n"
           "    return JSON.stringify({ schemaVersion: 1, universe: { version: 1, type: 'universe', id: 'u-bench', createdAt: '2026-01-01T00:00:00.000Z', name: 'Bench', exportName: 'Bench', bundle } }, null, 2);\n"
           "  }\n"
           "  async function run() {\n"
           "    const text = universe();\n"
           "    const folder = await host.invoke('ensure_safety_copies_dir');\n"
           "    // The plain side reads its bytes from a copy the bridge wrote once, untimed.\n"
           "    const source = folder + '/bench-source.verse';\n"
           "    await host.invokeWithText('fs.writeTextFile', { path: source, fsync: true }, text);\n"
           "    const bridgeMs = [], plainMs = [], sinkMs = [];\n"
           "    const bridge = async (r) => {\n"
           "      const path = folder + '/lum-safety-Bench-2026-01-01T00-00-0' + r + '.verse';\n"
           "      const t0 = performance.now();\n"
           "      await host.invokeWithText('fs.writeTextFile', { path, fsync: true }, text);\n"
           "      bridgeMs.push(performance.now() - t0);\n"
           "      await host.invoke('fs.remove', { path });\n"
           "    };\n"
           "    // The same text as a script message to a command that only takes it: what the posted path avoids.\n"
           "    const sink = async () => { const t0 = performance.now(); await host.invoke('bench_sink', { path: folder + '/unused', contents: text, fsync: true }); sinkMs.push(performance.now() - t0); };\n"
           "    const plain = async () => plainMs.push(await host.invoke('bench_plain_write', { from: source, folder }));\n"
           "    for (let r = 0; r < ROUNDS; r++) {\n"
           "      if (r % 2 === 0) { await bridge(r); await plain(); } else { await plain(); await bridge(r); }\n"
           "      await sink();\n"
           "    }\n"
           "    await host.invoke('fs.remove', { path: source });\n"
           "    await host.invoke('bench_report', { bytes: text.length, bridgeMs, plainMs, sinkMs });\n"
           "  }\n"
           "  const go = () => run().catch((e) => host.invoke('bench_report', { error: String(e && e.message || e) }));\n"
           "  if (document.readyState === 'complete') setTimeout(go, 0); else addEventListener('load', () => setTimeout(go, 0), { once: true });\n"
           "})();\n";
}

using Clock = std::chrono::steady_clock;

// Does the plain side of one round and answers its time in milliseconds. The page awaits it before
// going on, so it never overlaps a bridge write.
Result<Json> plainWrite(const Json& args) {
    // The members are tested with contains first because operator[] on a const object must not be
    // used with a key that is absent.
    if (!args.contains("from") || !args["from"].is_string() || !args.contains("folder") || !args["folder"].is_string())
        return fail("bench_plain_write needs from and folder");
    // The whole source is read into memory before the clock starts, so the time covers writing
    // only, as on the bridge side, where the text is already in the page.
    std::ifstream in(args["from"].get<std::string>(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read from the buffer directly and leave the stream's flags alone, so this
    // catches a source that could not be opened. Without it an empty file would be written and
    // timed.
    if (!in && !in.eof()) return fail("cannot read the bridge's copy");
    const std::string folder = args["folder"].get<std::string>();
    const std::string target = folder + "/bench-plain.verse";
    const std::string temp = target + ".tmp";

    // From here to the closed folder everything counts: open, write, both syncs and the rename.
    const auto t0 = Clock::now();
    // The bytes go to a temporary name first; O_TRUNC empties whatever an earlier failed run left
    // there.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open the plain copy");
    std::size_t done = 0;
    // write may take fewer bytes than it is given, and Linux caps a single call at just under 2
    // GiB. If 10 bytes are asked for and 6 taken, done becomes 6 and the next call offers the last
    // 4.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            return fail("cannot write the plain copy");
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so the final name cannot come to stand for contents
    // that have not reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) return fail("cannot sync the plain copy");
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename the plain copy");
    // Syncing the file does not cover its directory entry. The folder needs an fsync of its own
    // for the rename to last through a crash.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) return fail("cannot sync the folder");
    ::close(dir);
    // The time is taken before the unlink, so clearing up is left out, just as the page stops its
    // clock before fs.remove.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ::unlink(target.c_str());
    return Json(ms);
}

// Works on a copy, so the caller's list keeps its round order. With an even count it answers the
// upper of the two middle values: 10, 20, 30, 40 gives index 2, which is 30. An empty list gives
// 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Receives the page's one closing message, either the measured lists or an error text from a run
// that threw.
Result<Json> report(const Json& args) {
    if (args.contains("error")) {
        std::printf("error %s\n", args["error"].dump().c_str());
    } else {
        // A list missing from the message counts as empty instead of failing the report.
        const auto bridge = args.value("bridgeMs", std::vector<double>{});
        const auto plain = args.value("plainMs", std::vector<double>{});
        const auto sink = args.value("sinkMs", std::vector<double>{});
        std::printf("bytes %.0f\n", args.value("bytes", 0.0));
        // Stops at the shorter list, so a round is printed only when both sides have a time for
        // it.
        for (std::size_t i = 0; i < bridge.size() && i < plain.size(); i++)
            std::printf("round %zu: bridge %.0f ms, plain %.0f ms\n", i + 1, bridge[i], plain[i]);
        std::printf("median: bridge %.0f ms, plain %.0f ms, message alone (no write) %.0f ms\n", median(bridge),
                    median(plain), median(sink));
        // Divides the two medians instead of averaging the rounds' own ratios. 900 ms against 600
        // ms prints 1.50, so above 1 the bridge is the slower side.
        std::printf("ratio %.2f\n", median(bridge) / median(plain));
    }
    // The host keeps running after the report, and stdout to a pipe is buffered; without the flush
    // a reading script would wait for lines still held here.
    std::fflush(stdout);
    return Json();
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.documents = uiAssets();
    options.extraScript = pageScript(envInt("LUMORA_BENCH_MB", 200), envInt("LUMORA_BENCH_ROUNDS", 3));
    options.consoleToStdout = true;
    options.extraCommands = [](HostContext&) {
        // The plain writer and the sink run on the worker pool, so a long write does not hold up
        // the main thread that serves the windows.
        return std::vector<Command>{
            {"bench_plain_write", RunsOn::WorkerPool, [](const Json& a, const CommandContext&) { return plainWrite(a); }, {}},
            {"bench_sink", RunsOn::WorkerPool,
             [](const Json& a, const CommandContext&) -> Result<Json> {
                 // get_ref looks at the text in place. A copy of some 200 MB would add to the time
                 // that is meant to show the message alone.
                 return Json(a.contains("contents") && a["contents"].is_string() ? a["contents"].get_ref<const std::string&>().size() : 0);
             },
             {}},
            {"bench_report", RunsOn::MainThread, [](const Json& a, const CommandContext&) { return report(a); }, {}},
        };
    };
    return runApp(argc, argv, std::move(options));
}
