/*
 * Drives randomHex with a scripted byte source to check short reads, interruptions and failures,
 * then once with its default source. Each case points the shared steps at its own script and
 * resets calls before the run; scripted then plays one step per call. Both are plain globals
 * because the source is passed as a bare function, so a case must set them first.
 */
#include "platform/random_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

namespace lumora {
namespace {

// A scripted source: each call takes the next step.
struct Step {
    ssize_t result;
    int error;
};
const Step* steps = nullptr;
int calls = 0;

// A negative result sets errno and returns -1, as the system call does. A script needs a step for
// every call the case leads to.
ssize_t scripted(void* buffer, std::size_t length, unsigned int) {
    const Step step = steps[calls++];
    if (step.result < 0) {
        errno = step.error;
        return -1;
    }
    // Never writes more than was asked for, even if the step offers more.
    const std::size_t n = std::min(length, static_cast<std::size_t>(step.result));
    std::memset(buffer, 0xab, n);
    return static_cast<ssize_t>(n);
}

struct SourceCase {
    const char* name;
    std::vector<Step> steps;
    bool ok;
    int calls;
    // Each scripted byte 0xab gives two hex digits, so two bytes before the device takes over
    // leave the prefix "abab".
    const char* scripted = "abababab";  // what the scripted source gave; the rest is the device's
};

class RandomSourceCases : public ::testing::TestWithParam<SourceCase> {};

TEST_P(RandomSourceCases, EndsWithBytesOrAnError) {
    const SourceCase& c = GetParam();
    steps = c.steps.data();
    calls = 0;
    auto hex = randomHex(4, scripted);
    EXPECT_EQ(static_cast<bool>(hex), c.ok);
    if (c.ok) {
        EXPECT_EQ(hex.value().size(), 8u);
        // rfind from position 0 finds only a match at the very start, so this is a prefix check.
        EXPECT_EQ(hex.value().rfind(c.scripted, 0), 0u);
    }
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomSourceCases,
    ::testing::Values(SourceCase{"whole", {{4, 0}}, true, 1},
                      SourceCase{"short_reads", {{1, 0}, {3, 0}}, true, 2},
                      SourceCase{"interrupted", {{-1, EINTR}, {4, 0}}, true, 2},
                      SourceCase{"failing", {{-1, EFAULT}, {4, 0}}, false, 1},
                      SourceCase{"giving_nothing", {{0, 0}, {4, 0}}, false, 1},
                      // Without getrandom the device fills the rest.
                      SourceCase{"no_getrandom", {{2, 0}, {-1, ENOSYS}}, true, 2, "abab"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST(RandomBytes, TheKernelsBytesDiffer) {
    const auto a = randomHex(16), b = randomHex(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.value().size(), 32u);
    EXPECT_NE(a.value(), b.value());
}

}  // namespace
}  // namespace lumora
