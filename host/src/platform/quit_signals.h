#pragma once
// A session ending, or `kill`, quits the application the way its Quit menu
// item does (every window closes, so its page stores what it holds) instead
// of ending the process mid-write. A second signal, or a quit that has not
// finished after a few seconds, ends it at once.
#include <gio/gio.h>

#include <vector>

namespace lumora {

// Watches SIGTERM, SIGINT and SIGHUP while it lives.
class QuitOnSignals {
public:
    explicit QuitOnSignals(GApplication* app);
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    static gboolean onSignal(gpointer self);
    static gboolean onGraceOver(gpointer self);

    GApplication* app_;
    std::vector<guint> sources_;
    guint grace_ = 0;
};

}  // namespace lumora
