/*
 * Moves work off the calling thread through GTask and brings the outcome back. runOnWorker runs
 * work on GLib's thread pool, then done in the main context that was the caller's thread default.
 * answerOnWorker adds a result shared by both halves, while invokeOnMain hands a function to the
 * global main context.
 */
#include "bridge/worker_pool.h"

#include <gio/gio.h>

#include <exception>
#include <memory>

#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

struct Job {
    std::function<void()> work;
    std::function<void()> done;
};

}  // namespace

void runOnWorker(std::function<void()> work, std::function<void()> done) {
    auto* job = new Job{std::move(work), std::move(done)};
    auto task = GObjectPtr<GTask>::adopt(g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            auto* finished = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
            if (finished->done) finished->done();
        },
        nullptr));
    // The task owns the job and frees it with its last reference, so both callbacks can use it
    // after this function returns.
    g_task_set_task_data(task.get(), job, [](gpointer p) { delete static_cast<Job*>(p); });
    g_task_run_in_thread(task.get(), [](GTask* t, gpointer, gpointer data, GCancellable*) {
        auto* running = static_cast<Job*>(data);
        if (running->work) running->work();
        g_task_return_boolean(t, TRUE);
    });
}

void answerOnWorker(std::function<Result<Json>()> work, Reply reply) {
    // Both callbacks hold this result. No lock is needed, since work has finished before done
    // reads it.
    auto answer = std::make_shared<Result<Json>>(Error{"the task ended without an answer"});
    runOnWorker(
        [work = std::move(work), answer] {
            // An exception must not escape into GLib's C code, so it becomes an error answer.
            try {
                *answer = work();
            } catch (const std::exception& e) {
                *answer = fail(std::string("internal error: ") + e.what());
            } catch (...) {
                *answer = fail("internal error");
            }
        },
        [answer, reply = std::move(reply)] { reply(std::move(*answer)); });
}

void invokeOnMain(std::function<void()> task) {
    auto* boxed = new std::function<void()>(std::move(task));
    // If the caller already owns the main context, the task runs before this call returns.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace lumora
