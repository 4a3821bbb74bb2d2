/*
 * Sends a termination signal through the application's "quit" action and arms a timer behind it.
 * The timer running out, a second signal while it is pending, or an application without that
 * action leads straight to g_application_quit.
 */
#include "platform/quit_signals.h"

#include <glib-unix.h>
#include <signal.h>

namespace lumora {

namespace {
constexpr guint kGraceSeconds = 5;
}

QuitOnSignals::QuitOnSignals(GApplication* app) : app_(app) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sources_.push_back(g_unix_signal_add(sig, onSignal, this));
}

QuitOnSignals::~QuitOnSignals() {
    for (guint id : sources_) g_source_remove(id);
    if (grace_) g_source_remove(grace_);
}

gboolean QuitOnSignals::onSignal(gpointer data) {
    auto* self = static_cast<QuitOnSignals*>(data);
    if (self->grace_ || !g_action_group_has_action(G_ACTION_GROUP(self->app_), "quit")) {
        g_application_quit(self->app_);
        return G_SOURCE_CONTINUE;
    }
    g_action_group_activate_action(G_ACTION_GROUP(self->app_), "quit", nullptr);
    self->grace_ = g_timeout_add_seconds(kGraceSeconds, onGraceOver, self);
    return G_SOURCE_CONTINUE;
}

gboolean QuitOnSignals::onGraceOver(gpointer data) {
    auto* self = static_cast<QuitOnSignals*>(data);
    // Returning G_SOURCE_REMOVE ends this source, so the id is cleared to keep the destructor from
    // removing it again.
    self->grace_ = 0;
    g_application_quit(self->app_);
    return G_SOURCE_REMOVE;
}

}  // namespace lumora
