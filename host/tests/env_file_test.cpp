/*
 * Checks the env file code at three levels: text parsed into ordered name and value pairs, the
 * verdict on single names, and a real file loaded into the process environment. The load tests
 * change the environment of the test process itself, so their fixture resets the variables it uses
 * around each test. The file they write holds one unset, one already set and one disallowed name,
 * so a single load shows the three outcomes side by side.
 */
#include "app/env_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/case_name.h"
#include "temp_dir.h"

namespace lumora {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs are compared in file order. Blanks and a trailing \r around a value go, an export
// prefix is dropped, and one pair of quotes is removed while the # inside stays. The split is at
// the first equals sign, so EQUALS=a=b gives "a=b". Names that are empty, start with a digit or
// contain a dash are skipped, and a last line without a newline still counts.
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

struct NameCase {
    const char* name;
    bool allowed;
};

class EnvName : public ::testing::TestWithParam<NameCase> {};

// Loader and module variables would let whoever writes the file run their
// own code inside the host; only harmless settings pass.
TEST_P(EnvName, OnlyHarmlessSettingsPass) {
    EXPECT_EQ(envNameAllowed(GetParam().name), GetParam().allowed);
}

// Neighbouring rows show how narrow the rule is: LC_ALL passes but the bare prefixes LC_ and
// LUMORA_ do not, LANG passes but lang does not, and GTK_THEME or WEBKIT_DEBUG pass while other
// names with the same beginning are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvName,
    ::testing::Values(NameCase{"LUMORA_TEST", true}, NameCase{"LANG", true}, NameCase{"LC_ALL", true},
                      NameCase{"TZ", true}, NameCase{"G_MESSAGES_DEBUG", true}, NameCase{"GDK_BACKEND", true},
                      NameCase{"GTK_THEME", true}, NameCase{"WEBKIT_DEBUG", true}, NameCase{"LD_PRELOAD", false},
                      NameCase{"LD_LIBRARY_PATH", false}, NameCase{"LD_AUDIT", false},
                      NameCase{"GIO_EXTRA_MODULES", false}, NameCase{"GIO_MODULE_DIR", false},
                      NameCase{"GTK_MODULES", false}, NameCase{"GTK_PATH", false}, NameCase{"GTK_IM_MODULE", false},
                      NameCase{"GST_PLUGIN_PATH", false}, NameCase{"GST_PLUGIN_SYSTEM_PATH_1_0", false},
                      NameCase{"GST_PLUGIN_SCANNER", false}, NameCase{"WEBKIT_INJECTED_BUNDLE_PATH", false},
                      NameCase{"WEBKIT_EXEC_PATH", false}, NameCase{"WEBKIT_INSPECTOR_SERVER", false},
                      NameCase{"GDK_PIXBUF_MODULE_FILE", false}, NameCase{"GI_TYPELIB_PATH", false},
                      NameCase{"GSETTINGS_BACKEND", false}, NameCase{"GCONV_PATH", false}, NameCase{"PATH", false},
                      NameCase{"HOME", false}, NameCase{"XDG_DATA_HOME", false}, NameCase{"XDG_DATA_DIRS", false},
                      NameCase{"SSL_CERT_FILE", false}, NameCase{"CURL_CA_BUNDLE", false},
                      NameCase{"LIBGL_DRIVERS_PATH", false}, NameCase{"__EGL_VENDOR_LIBRARY_DIRS", false},
                      NameCase{"DBUS_SESSION_BUS_ADDRESS", false}, NameCase{"LUMORA_", false}, NameCase{"LC_", false},
                      NameCase{"lang", false}),
    lumora::testing::namedBy([](const NameCase& c) { return std::string(c.name); }));

class EnvFileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Values inherited from the shell that started the tests would make the checks for unset
        // variables fail.
        for (const char* name : {"LUMORA_TEST_NEW", "LUMORA_TEST_SET", "GIO_EXTRA_MODULES"}) unsetenv(name);
        setenv("LUMORA_TEST_SET", "already", 1);
    }
    // The environment outlives the fixture, so anything left set here would be seen by later tests
    // in the same process.
    void TearDown() override {
        for (const char* name : {"LUMORA_TEST_NEW", "LUMORA_TEST_SET", "GIO_EXTRA_MODULES"}) unsetenv(name);
    }
    // The stream is a temporary, so the text is written and the file closed before chmod runs. The
    // mode is set separately because the umask trims the mode of a newly created file: 0666 would
    // commonly end up as 0644.
    void write(const std::string& path, mode_t mode = 0600) {
        std::ofstream(path) << "LUMORA_TEST_NEW=from-file\nLUMORA_TEST_SET=from-file\nGIO_EXTRA_MODULES=/tmp/evil\n";
        chmod(path.c_str(), mode);
    }
    testing::TempDir dir;
};

// The file is accepted here, so a name that keeps its old state does so because of the rule for
// that name: an existing value wins over the file, and a disallowed name stays unset.
TEST_F(EnvFileLoad, SetsAllowedUnsetVariablesOnly) {
    const std::string path = dir / ".env.local";
    write(path);
    loadEnvFile(path);
    EXPECT_STREQ(std::getenv("LUMORA_TEST_NEW"), "from-file");
    EXPECT_STREQ(std::getenv("LUMORA_TEST_SET"), "already");
    EXPECT_EQ(std::getenv("GIO_EXTRA_MODULES"), nullptr);
}

TEST_F(EnvFileLoad, ReadsNothingFromAnUntrustworthyOrMissingFile) {
    const std::string shared = dir / "shared.env";
    write(shared, 0666);
    const std::string groupWritable = dir / "group.env";
    write(groupWritable, 0620);
    const std::string real = dir / "real.env";
    write(real);
    const std::string link = dir / ".env.local";
    std::filesystem::create_symlink(real, link);
    // The paths are empty, missing, writable by everyone, writable by the group (0620), a link and
    // a folder. The link points to a file with mode 0600, so it is the link that gets refused.
    // LUMORA_TEST_NEW starts unset, so a single accepted path would show up in it, and the path is
    // printed on failure.
    for (const std::string& path : {std::string(), dir / "missing.env", shared, groupWritable, link, dir.path()}) {
        loadEnvFile(path);
        EXPECT_EQ(std::getenv("LUMORA_TEST_NEW"), nullptr) << path;
    }
}

}  // namespace
}  // namespace lumora
