#include "bridge/dispatcher.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace lumora {
namespace {

// Collects the one answer a dispatch must give.
struct Answer {
    int calls = 0;
    std::optional<Result<Json>> result;
    Reply reply() {
        return [this](Result<Json> r) {
            ++calls;
            result.emplace(std::move(r));
        };
    }
    std::string error() const { return result && !result->ok() ? result->error() : ""; }
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher.addProbes({{"echo", RunsOn::MainThread,
                        [](const Json& args, const CommandContext& ctx) -> Result<Json> {
                            return Json{{"args", args}, {"sender", ctx.senderLabel}};
                        },
                        {}}});
        dispatcher.add({"window.close", RunsOn::MainThread,
                        [](const Json&, const CommandContext&) -> Result<Json> { return Json("closed"); }, {}});
        dispatcher.add({"fs.readTextFile", RunsOn::MainThread,
                        [](const Json&, const CommandContext&) -> Result<Json> { return Json("text"); }, {}});
        dispatcher.add({"take_pending_verse", RunsOn::MainThread,
                        [](const Json&, const CommandContext&) -> Result<Json> { return Json(); }, {}});
        dispatcher.add({"unlisted", RunsOn::MainThread,
                        [](const Json&, const CommandContext&) -> Result<Json> { return Json(); }, {}});
        dispatcher.addProbes({{"throws", RunsOn::MainThread,
                               [](const Json& args, const CommandContext&) -> Result<Json> {
                                   if (args.contains("json")) return Json(args.at("missing").get<std::string>());
                                   throw std::runtime_error("boom");
                               },
                               {}}});
    }

    Answer send(const Json& message, const std::string& label = "main") {
        Answer answer;
        dispatcher.dispatch(message, label, answer.reply());
        return answer;
    }

    Dispatcher dispatcher;
};

TEST_F(DispatcherTest, RunsTheCommandWithTheHostsSenderLabel) {
    auto answer = send({{"cmd", "echo"}, {"args", {{"x", 1}}}}, "draft-42");
    ASSERT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.result->ok());
    EXPECT_EQ(answer.result->value(), (Json{{"args", {{"x", 1}}}, {"sender", "draft-42"}}));
    // Missing arguments are an empty object.
    EXPECT_EQ(send({{"cmd", "echo"}}).result->value()["args"], Json::object());
}

TEST_F(DispatcherTest, AnswersMalformedMessagesWithAnErrorText) {
    for (const Json& message : {Json(), Json("echo"), Json::array({"echo"}), Json{{"cmd", 5}}, Json{{"args", {}}},
                                Json{{"cmd", "echo"}, {"args", "text"}}, Json{{"cmd", "echo"}, {"args", {1, 2}}}}) {
        auto answer = send(message);
        ASSERT_EQ(answer.calls, 1) << message.dump();
        EXPECT_FALSE(answer.error().empty()) << message.dump();
    }
}

TEST_F(DispatcherTest, RefusesUnknownCommands) {
    EXPECT_EQ(send({{"cmd", "no_such_command"}}).error(), "unknown command: no_such_command");
    EXPECT_EQ(send({{"cmd", "fs.format"}}).error(), "unknown command: fs.format");
}

TEST_F(DispatcherTest, AppliesWindowPermissionsToFacilityOperations) {
    const struct {
        const char* label;
        const char* cmd;
        bool allowed;
    } cases[] = {
        {"today", "window.close", true},      {"today", "fs.readTextFile", false},
        {"presenter-1", "fs.readTextFile", false}, {"main", "fs.readTextFile", true},
        {"stranger", "window.close", false},  {"today", "echo", true},  // probes: every window
        {"main", "take_pending_verse", true}, {"today", "take_pending_verse", false},
        {"draft-3", "take_pending_verse", false},
        {"main", "unlisted", false},  // registered but in no permission set: denied
    };
    for (const auto& c : cases) {
        auto answer = send({{"cmd", c.cmd}}, c.label);
        ASSERT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.result->ok(), c.allowed) << c.label << " " << c.cmd << ": " << answer.error();
    }
    EXPECT_EQ(send({{"cmd", "fs.readTextFile"}}, "today").error(),
              "window \"today\" is not allowed to use fs.readTextFile");
    EXPECT_EQ(send({{"cmd", "take_pending_verse"}}, "presenter-1").error(),
              "window \"presenter-1\" is not allowed to use take_pending_verse");
}

TEST_F(DispatcherTest, TurnsExceptionsIntoErrorTexts) {
    EXPECT_EQ(send({{"cmd", "throws"}}).error(), "throws: boom");
    EXPECT_EQ(send({{"cmd", "throws"}, {"args", {{"json", true}}}}).error(), "throws: invalid arguments");
}

TEST_F(DispatcherTest, AsyncHandlersAnswerOnceLater) {
    Reply kept;
    dispatcher.addProbes({{"later", RunsOn::MainThread, {},
                           [&kept](const Json&, const CommandContext&, Reply reply) { kept = reply; }}});
    Answer answer;
    dispatcher.dispatch({{"cmd", "later"}}, "main", answer.reply());
    EXPECT_EQ(answer.calls, 0);
    kept(Json(1));
    kept(Json(2));  // a second answer is dropped
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result->value(), 1);
}

TEST_F(DispatcherTest, WorkerCommandsRunOffTheMainThreadAndAnswerOnIt) {
    GThread* mainThread = g_thread_self();
    dispatcher.addProbes({{"slow", RunsOn::WorkerPool,
                           [mainThread](const Json&, const CommandContext&) -> Result<Json> {
                               return Json(g_thread_self() != mainThread);
                           },
                           {}}});
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    bool offMain = false;
    bool answeredOnMain = false;
    dispatcher.dispatch({{"cmd", "slow"}}, "main", [&](Result<Json> r) {
        offMain = r.ok() && r.value() == true;
        answeredOnMain = g_thread_self() == mainThread;
        g_main_loop_quit(loop);
    });
    // Hang guard only: the answer normally arrives at once.
    const guint guard = g_timeout_add_seconds(30, [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, loop);
    g_main_loop_run(loop);
    g_source_remove(guard);
    g_main_loop_unref(loop);
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(answeredOnMain);
}

}  // namespace
}  // namespace lumora
