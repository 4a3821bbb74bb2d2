#pragma once
// Milliseconds since LUMORA_BENCH_T0 (wall-clock nanoseconds taken by the
// bench script right before it started this process).
#include <cstdio>
#include <cstdlib>
#include <ctime>

inline double benchElapsedMs() {
    const char* t0 = std::getenv("LUMORA_BENCH_T0");
    if (!t0) return -1;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return static_cast<double>(nowNs - std::atoll(t0)) / 1e6;
}

// Calls window.__benchPainted() on the first frame after the load event:
// the document has been delivered, parsed, its scripts run, and painted.
inline const char* benchPaintProbe() {
    return R"JS(
addEventListener('load', () => requestAnimationFrame(() => window.__benchPainted()), { once: true });
)JS";
}

inline void benchPrintMark(const char* name) {
    std::printf("%s %.2f\n", name, benchElapsedMs());
    std::fflush(stdout);
}

inline void benchPrintPainted() { benchPrintMark("painted-ms"); }
