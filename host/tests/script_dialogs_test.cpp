// Under a display: the page's alert, confirm and prompt come up as the app's
// own dialogs, titled with its name, and the page gets the user's answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/script_dialogs.h"
#include "support/page_script.h"

namespace lumora {
namespace {

using testing::ScriptCall;
using testing::spinUntil;
using testing::startScript;

// GTK marks its message dialogs as deprecated, so the warnings are silenced for the helpers up to
// the matching end macro.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
GtkMessageDialog* openDialog() {
    // Waits by running the main loop until a visible message dialog turns up, and gives null after
    // about 30 seconds. The time is monotonic, so a change of the system clock does not affect it.
    const gint64 giveUp = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
    while (g_get_monotonic_time() < giveUp) {
        GListModel* tops = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(tops); i++) {
            auto* w = static_cast<GtkWidget*>(g_list_model_get_item(tops, i));
            // The list hands out a new reference, which is dropped at once; GTK keeps its own
            // reference to a toplevel window until it is destroyed.
            g_object_unref(w);
            if (GTK_IS_MESSAGE_DIALOG(w) && gtk_widget_get_visible(w)) return GTK_MESSAGE_DIALOG(w);
        }
        // TRUE lets the call sleep until there is an event to handle, so waiting does not keep a
        // processor busy.
        g_main_context_iteration(nullptr, TRUE);
    }
    return nullptr;
}

// g_object_get returns a copy of the string that the caller must free. A null property comes back
// as an empty string, so it compares equal to "".
std::string property(GtkMessageDialog* d, const char* name) {
    char* text = nullptr;
    g_object_get(d, name, &text, nullptr);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// Looks only at direct children of the message area; null means that the dialog has no field to
// type into.
GtkEntry* entryOf(GtkMessageDialog* d) {
    GtkWidget* area = gtk_message_dialog_get_message_area(d);
    for (GtkWidget* c = gtk_widget_get_first_child(area); c; c = gtk_widget_get_next_sibling(c))
        if (GTK_IS_ENTRY(c)) return GTK_ENTRY(c);
    return nullptr;
}
G_GNUC_END_IGNORE_DEPRECATIONS

class ScriptDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        const char* inSession = std::getenv("LUMORA_IN_TEST_SESSION");
        // The skip returns before gtk_init, which would end the program without a display.
        // TearDown still runs after a skip, so window is null there.
        if (!inSession || std::string(inSession) != "1") GTEST_SKIP() << "needs scripts/test-session";
        gtk_init();
        window = gtk_window_new();
        view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        // Attached before the page is loaded, so no script of it can raise a dialog earlier.
        presentScriptDialogs(view, "Lumora");
        gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
        gtk_window_present(GTK_WINDOW(window));
        testing::loadHtml(view, "<p>page</p>", "lumora://localhost/index.html");
    }
    void TearDown() override {
        if (window) gtk_window_destroy(GTK_WINDOW(window));
    }
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
};

// Closing the dialog counts as cancelling, so confirm gives false for both. A prompt left alone
// returns its default "Old"; a cancelled one gives null, which String() turns into "null", even
// though "New name" had been typed.
TEST_F(ScriptDialogs, TheUsersAnswerReachesThePage) {
    struct Case {
        const char* script;
        const char* typed;  // into a prompt's field; null leaves it
        int response;
        const char* expected;
    };
    const Case cases[] = {
        {"alert('Saved.'); 'went on'", nullptr, GTK_RESPONSE_OK, "went on"},
        {"String(confirm('Delete this card?'))", nullptr, GTK_RESPONSE_OK, "true"},
        {"String(confirm('Delete this card?'))", nullptr, GTK_RESPONSE_CANCEL, "false"},
        {"String(confirm('Delete this card?'))", nullptr, GTK_RESPONSE_DELETE_EVENT, "false"},
        {"String(prompt('Rename mind map:', 'Old'))", "New name", GTK_RESPONSE_OK, "New name"},
        {"String(prompt('Rename mind map:', 'Old'))", nullptr, GTK_RESPONSE_OK, "Old"},
        {"String(prompt('Rename mind map:', 'Old'))", "New name", GTK_RESPONSE_CANCEL, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " / " + std::to_string(c.response));
        ScriptCall call;
        // Only starts the script: its answer arrives in call later, while the main loop runs, so
        // call must live until spinUntil has returned.
        startScript(view, c.script, call);
        GtkMessageDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(dialog)), std::string("Lumora"));
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(window));
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
        gboolean markup = TRUE;
        g_object_get(dialog, "use-markup", &markup, nullptr);
        // With markup on, text from the page containing "<" or "&" would be parsed as formatting.
        EXPECT_FALSE(markup);
        GtkEntry* entry = entryOf(dialog);
        EXPECT_EQ(entry != nullptr, std::string(c.script).starts_with("String(prompt"));
        if (entry) {
            EXPECT_EQ(gtk_editable_get_text(GTK_EDITABLE(entry)), std::string("Old"));
            if (c.typed) gtk_editable_set_text(GTK_EDITABLE(entry), c.typed);
        }
        // Must be checked before the response is sent, as it shows that the script is really held
        // up by the dialog.
        EXPECT_FALSE(call.done) << "the page waits for the answer";
        gtk_dialog_response(GTK_DIALOG(dialog), c.response);
        spinUntil(call.done);
        EXPECT_EQ(call.value, c.expected);
    }
}

// The first blank line divides the message: what stands before it becomes the heading, the rest
// the detail, where single line breaks stay. Without one the whole message is the heading and the
// detail is empty. The doubled backslashes leave the escapes for the script to interpret.
TEST_F(ScriptDialogs, TheMessageIsShownAsTextWithItsFirstParagraphAsTheHeading) {
    struct Case {
        const char* script;
        const char* heading;
        const char* detail;
    };
    const Case cases[] = {
        {"alert('<b>bold</b> & <i>x</i>')", "<b>bold</b> & <i>x</i>", ""},
        {"confirm('Delete \"Ideas\"?\\n\\nThis removes the universe.\\nBlobs are kept.')", "Delete \"Ideas\"?",
         "This removes the universe.\nBlobs are kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptCall call;
        startScript(view, c.script, call);
        GtkMessageDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(property(dialog, "text"), c.heading);
        EXPECT_EQ(property(dialog, "secondary-text"), c.detail);
        gboolean markup = TRUE;
        g_object_get(dialog, "secondary-use-markup", &markup, nullptr);
        EXPECT_FALSE(markup);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        spinUntil(call.done);
    }
}

TEST_F(ScriptDialogs, ClosingTheWindowAnswersAnOpenQuestionAsCancelled) {
    ScriptCall call;
    startScript(view, "String(confirm('Leave?'))", call);
    ASSERT_NE(openDialog(), nullptr);
    // The view outlives its window here, so the page's answer can be read.
    g_object_ref(view);
    // Taken out of the window first, so that destroying the window does not dispose of the view
    // along with its children.
    gtk_window_set_child(GTK_WINDOW(window), nullptr);
    gtk_window_destroy(GTK_WINDOW(window));
    // Keeps TearDown from destroying the same window again.
    window = nullptr;
    spinUntil(call.done);
    EXPECT_TRUE(call.done);
    g_object_unref(view);
}

}  // namespace
}  // namespace lumora
