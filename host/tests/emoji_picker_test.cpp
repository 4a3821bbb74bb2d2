// Under a display: a pick from the emoji chooser lands in the page's
// focused field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/emoji_picker.h"
#include "support/page_script.h"

namespace lumora {
namespace {

using testing::evaluate;

// gtk_init ends the process when no display can be opened, so the skip has to come before it.
TEST(EmojiPickerSession, APickIsTypedIntoTheFocusedField) {
    const char* inSession = std::getenv("LUMORA_IN_TEST_SESSION");
    if (!inSession || std::string(inSession) != "1") GTEST_SKIP() << "needs scripts/test-session";
    gtk_init();

    GtkWidget* window = gtk_window_new();
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
    gtk_window_present(GTK_WINDOW(window));

    testing::loadHtml(view, "<textarea id=t>ab</textarea>", "https://example.invalid/");
    // The caret is set between a and b with nothing selected, so the final value tells insertion
    // at the caret from appending or replacing.
    evaluate(view, "const t = document.getElementById('t'); t.focus(); t.setSelectionRange(1, 1); 'ok'");

    showEmojiChooser(view);
    GtkWidget* chooser = nullptr;
    // The chooser is looked for among the view's direct children, so it has to be parented to the
    // view itself.
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(view)); c; c = gtk_widget_get_next_sibling(c))
        if (GTK_IS_EMOJI_CHOOSER(c)) chooser = c;
    ASSERT_NE(chooser, nullptr);
    // Emitting the signal by hand takes the place of a click; the bytes are U+1F642 in UTF-8.
    g_signal_emit_by_name(chooser, "emoji-picked", "\xF0\x9F\x99\x82");

    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the \x82 escape.
    EXPECT_EQ(evaluate(view, "document.getElementById('t').value"), "a\xF0\x9F\x99\x82" "b");
    gtk_window_destroy(GTK_WINDOW(window));
}

}  // namespace
}  // namespace lumora
