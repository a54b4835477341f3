/*
 * Installs two process-wide hooks. RouteToolkitAssertions replaces wx's assertion handler with one
 * that prints a line to standard error. GiveMessageBoxesTheirIcons adds an emission hook on every
 * widget's show signal, which puts a theme icon into GTK message dialogs.
 */
#include "ui/window/toolkit_guards.h"

#include <gtk/gtk.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>

namespace {
void PrintAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message) {
    std::fprintf(stderr, "kestrix: toolkit assertion \"%s\" failed in %s (%s:%d): %s\n",
                 condition.utf8_string().c_str(), function.utf8_string().c_str(), file.utf8_string().c_str(), line,
                 message.utf8_string().c_str());
    // Flushed at once so the line reaches standard error even if the process ends soon after.
    std::fflush(stderr);
}

const char* IconNameOf(GtkMessageType type) {
    switch (type) {
    case GTK_MESSAGE_ERROR: return "dialog-error";
    case GTK_MESSAGE_WARNING: return "dialog-warning";
    case GTK_MESSAGE_INFO: return "dialog-information";
    case GTK_MESSAGE_QUESTION: return "dialog-question";
    // GTK_MESSAGE_OTHER and any other type get no icon.
    default: return nullptr;
    }
}

// Returns TRUE on every path, which keeps the emission hook installed for later shows. Widgets
// that are not message dialogs, and types without an icon name, are left untouched.
gboolean OnWidgetShown(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(widget, "message-type", &type, nullptr);
    const char* name = IconNameOf(type);
    if (!name) return TRUE;
    GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_show(image);
    // Still the message box's own place for its picture, though GTK no longer fills it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(widget), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return TRUE;
}
}  // namespace

void RouteToolkitAssertions() { wxSetAssertHandler(PrintAssertion); }

void GiveMessageBoxesTheirIcons() {
    static bool given = false;
    // Each message box calls this, so the static flag makes the hook go in only once.
    if (given) return;
    given = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));  // its signals exist once its class does
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnWidgetShown, nullptr, nullptr);
}
