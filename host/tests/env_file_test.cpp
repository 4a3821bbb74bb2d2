#include "app/env_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "temp_dir.h"

namespace lumora {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(EnvFile, ParsesAssignmentsAndSkipsEverythingElse) {
    const std::string text =
        "# comment\n"
        "\n"
        "PLAIN=value\n"
        "  SPACED = padded value  \r\n"
        "export EXPORTED=1\n"
        "QUOTED=\"a # b\"\n"
        "SINGLE='x'\n"
        "EMPTY=\n"
        "EQUALS=a=b\n"
        "no equals sign\n"
        "1BAD=x\n"
        "BAD-NAME=x\n"
        "=nothing\n"
        "LAST=no newline";
    EXPECT_EQ(parseEnvText(text), (Pairs{{"PLAIN", "value"},
                                         {"SPACED", "padded value"},
                                         {"EXPORTED", "1"},
                                         {"QUOTED", "a # b"},
                                         {"SINGLE", "x"},
                                         {"EMPTY", ""},
                                         {"EQUALS", "a=b"},
                                         {"LAST", "no newline"}}));
}

TEST(EnvFile, LoadsIntoTheEnvironmentWithoutOverridingAndIgnoresAMissingFile) {
    testing::TempDir dir;
    const std::string path = dir / ".env.local";
    std::ofstream(path) << "LUMORA_TEST_NEW=from-file\nLUMORA_TEST_SET=from-file\n";
    setenv("LUMORA_TEST_SET", "already", 1);
    unsetenv("LUMORA_TEST_NEW");

    loadEnvFile(dir / "missing.env");
    EXPECT_EQ(std::getenv("LUMORA_TEST_NEW"), nullptr);
    loadEnvFile(path);
    EXPECT_STREQ(std::getenv("LUMORA_TEST_NEW"), "from-file");
    EXPECT_STREQ(std::getenv("LUMORA_TEST_SET"), "already");
    unsetenv("LUMORA_TEST_NEW");
    unsetenv("LUMORA_TEST_SET");
}

}  // namespace
}  // namespace lumora
