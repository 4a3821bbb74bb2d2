#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "calendar/calendar_commands.h"
#include "calendar/feed_messages.h"
#include "platform/keychain_secret.h"
#include "support/local_https_server.h"

namespace lumora {
namespace {

using lumora::testing::LocalHttpsServer;

class MemoryKeychain final : public FeedKeychain {
public:
    std::optional<std::string> stored;
    std::optional<std::string> failWith;  // every call fails with this text

    Result<std::optional<std::string>> load() override {
        if (failWith) return fail(*failWith);
        return stored;
    }
    Status save(const std::string& address) override {
        if (failWith) return fail(*failWith);
        stored = address;
        return okStatus();
    }
    Status clear() override {
        if (failWith) return fail(*failWith);
        stored.reset();
        return okStatus();
    }
};

class CalendarCommands {
public:
    CalendarCommands(std::shared_ptr<FeedKeychain> keychain, const std::string& caFile) {
        HttpsOptions http;
        http.caFile = caFile;
        for (auto& c : calendarCommands(std::move(keychain), http)) byName_[c.name] = c;
    }
    Result<Json> call(const std::string& name, const Json& args = Json::object()) {
        return byName_.at(name).handler(args, CommandContext{"main"});
    }
    RunsOn runsOn(const std::string& name) { return byName_.at(name).runsOn; }

private:
    std::map<std::string, Command> byName_;
};

class HttpsCalendarCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<LocalHttpsServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    static std::unique_ptr<LocalHttpsServer> server_;
};
std::unique_ptr<LocalHttpsServer> HttpsCalendarCommands::server_;

TEST_F(HttpsCalendarCommands, NetworkCommandsRunOnTheWorkerPool) {
    CalendarCommands commands(std::make_shared<MemoryKeychain>(), server_->caFile());
    EXPECT_EQ(commands.runsOn("calendar_set_feed_url"), RunsOn::WorkerPool);
    EXPECT_EQ(commands.runsOn("calendar_fetch_ics"), RunsOn::WorkerPool);
    EXPECT_EQ(commands.runsOn("calendar_has_feed"), RunsOn::MainThread);
    EXPECT_EQ(commands.runsOn("calendar_clear_feed"), RunsOn::MainThread);
}

TEST_F(HttpsCalendarCommands, SetStoresTheNormalisedAddressOnlyAfterAGoodDownload) {
    auto keychain = std::make_shared<MemoryKeychain>();
    CalendarCommands commands(keychain, server_->caFile());
    const std::string typed = " webcal://127.0.0.1:" + std::to_string(server_->port()) + "/fe\ned ";

    auto text = commands.call("calendar_set_feed_url", {{"url", typed}});
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_NE(text.value().get<std::string>().find("BEGIN:VCALENDAR"), std::string::npos);
    EXPECT_EQ(keychain->stored, server_->url("/feed"));
    EXPECT_EQ(commands.call("calendar_has_feed").value(), true);

    // A failing address leaves the working one in place.
    for (const std::string& bad : {server_->url("/status/404"), server_->url("/html"),
                                   std::string("ftp://example.com/x.ics")}) {
        auto refused = commands.call("calendar_set_feed_url", {{"url", bad}});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().find("127.0.0.1"), std::string::npos);
        EXPECT_EQ(keychain->stored, server_->url("/feed"));
    }
    EXPECT_TRUE(commands.call("calendar_fetch_ics").ok());
}

TEST_F(HttpsCalendarCommands, AKeychainFailureOnSaveIsTheAnswer) {
    auto keychain = std::make_shared<MemoryKeychain>();
    keychain->failWith = "The keyring is locked.";
    CalendarCommands commands(keychain, server_->caFile());
    auto result = commands.call("calendar_set_feed_url", {{"url", server_->url("/feed")}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The keyring is locked.");
    for (const char* name : {"calendar_has_feed", "calendar_fetch_ics", "calendar_clear_feed"})
        EXPECT_EQ(commands.call(name).error(), "The keyring is locked.") << name;
}

TEST_F(HttpsCalendarCommands, ClearTwiceThenFetchSaysNothingIsConnected) {
    auto keychain = std::make_shared<MemoryKeychain>();
    keychain->stored = server_->url("/feed");
    CalendarCommands commands(keychain, server_->caFile());
    EXPECT_TRUE(commands.call("calendar_clear_feed").value().is_null());
    EXPECT_TRUE(commands.call("calendar_clear_feed").value().is_null());
    EXPECT_EQ(commands.call("calendar_has_feed").value(), false);
    EXPECT_EQ(commands.call("calendar_fetch_ics").error(), feedmsg::kNotConnected);
}

// The real Secret Service, only inside scripts/test-session (private D-Bus
// and an unlocked throwaway keyring); a test service name keeps it apart
// from a real user's item.
class KeyringSession : public HttpsCalendarCommands {
protected:
    void SetUp() override {
        const char* inSession = std::getenv("LUMORA_IN_TEST_SESSION");
        if (!inSession || std::string(inSession) != "1")
            GTEST_SKIP() << "needs scripts/test-session";
    }
};

TEST_F(KeyringSession, HasSetFailedSetClearAndFetch) {
    auto keychain = std::make_shared<SecretServiceKeychain>("com.quillfern.lumora.calendar.test",
                                                            kFeedKeychainAccount);
    CalendarCommands commands(keychain, server_->caFile());
    ASSERT_TRUE(commands.call("calendar_clear_feed").ok());
    EXPECT_EQ(commands.call("calendar_has_feed").value(), false);

    ASSERT_TRUE(commands.call("calendar_set_feed_url", {{"url", server_->url("/feed")}}).ok());
    EXPECT_EQ(commands.call("calendar_has_feed").value(), true);
    EXPECT_EQ(keychain->load().value(), server_->url("/feed"));

    EXPECT_FALSE(commands.call("calendar_set_feed_url", {{"url", server_->url("/status/403")}}).ok());
    EXPECT_EQ(keychain->load().value(), server_->url("/feed"));
    EXPECT_TRUE(commands.call("calendar_fetch_ics").ok());

    // Storing again replaces the one item.
    const std::string other = server_->url("/redirect/2");
    ASSERT_TRUE(commands.call("calendar_set_feed_url", {{"url", other}}).ok());
    EXPECT_EQ(keychain->load().value(), other);

    EXPECT_TRUE(commands.call("calendar_clear_feed").ok());
    EXPECT_TRUE(commands.call("calendar_clear_feed").ok());
    EXPECT_EQ(commands.call("calendar_has_feed").value(), false);
    EXPECT_EQ(commands.call("calendar_fetch_ics").error(), feedmsg::kNotConnected);
}

}  // namespace
}  // namespace lumora
