// SPDX-License-Identifier: MIT
// Modal dialogs from a template, on GTK 3: a window with a caption bar of its own (so its height is
// known), controls placed at fixed pixel positions converted from dialog units with the template's
// font (labels, one-line edits, tables of text rows besides pictures and buttons), and a nested main
// loop that routes commands to the dialog procedure; message boxes are GTK's own. While the game has
// its window, every dialog and box is transient for it and modal (the window manager keeps it in
// front and hands it the focus back), placed over it. A request to end the program (a signal, seen
// on the descriptor session_end.h offers) answers the open dialog as by default.
// Depends on: GTK 3 (GDK and its X11 and Wayland backends, GdkPixbuf, Pango), GLib's Unix sources.
// Limits: the template's font is asked for by name and fontconfig substitutes the nearest one it has;
// when GTK cannot open a display the dialog cannot be shown; one dialog at a time, on the thread that
// first ran one. On Wayland a dialog belongs to the game window through the handle xdg-foreign
// exported it by (platform/video.h), and the compositor places it; where the compositor has no
// xdg-foreign it places the dialog as any new window (in front, with the focus, mostly centred on the
// output). There a dialog is modal only to GTK's own windows.
// The texts come translated; GTK keeps the locale the program set rather than the environment's.
#include "platform/dialog.h"

#include "platform/gtk_owner.h"
#include "platform/resources.h"
#include "platform/session_end.h"
#include "platform/video.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

class Dialog {
public:
    GtkWidget* window = nullptr;
    GtkWidget* captionBar = nullptr;
    GtkWidget* area = nullptr;
    GtkCssProvider* style = nullptr; // the template's font, for this dialog's time on screen
    GMainLoop* loop = nullptr;
    DialogProcedure procedure = nullptr;
    int baseUnitX = 1;
    int baseUnitY = 1;
    int result = 0;
    bool ended = false;
    int defaultControl = 0; // the first default push button's id; 0 when there is none
    guint quitWatch = 0;
    struct Control {
        int id;
        GtkWidget* widget;
    };
    std::vector<Control> controls;
};

namespace {

const Window* gOwner = nullptr;

bool startGtk() {
    // The dialogs must live on the game window's display server to belong to it, and SDL 2 puts the
    // window on X11 wherever there is one (through Xwayland on a Wayland desktop) unless told otherwise.
    const char* video = g_getenv("SDL_VIDEODRIVER");
    if (!video || !g_str_has_prefix(video, "wayland")) gdk_set_allowed_backends("x11,*");
    // The program set its locale at start, its language among it (a stand-in where the player's
    // locale is not installed); GTK keeps it rather than set the environment's.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // The first dialog may come before the window's service has set these up: the start-up dialog
    // answers a signal too, and GDK's own handler of a lost display (which ends the process with a
    // failure) gives way to the one that makes the run's last call.
    catchQuitSignals();
    watchForDisplayLoss();
    return true;
}

// The owner window as GDK sees it, for the moment; nullptr when there is none or GDK cannot wrap it.
GdkWindow* ownerWindow() {
    const unsigned long id = x11WindowId(gOwner);
    GdkDisplay* display = gdk_display_get_default();
    if (id == 0 || !display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_x11_window_foreign_new_for_display(display, id);
}

// Made transient for the owner as soon as it has a window of its own, before it is mapped.
void onRealize(GtkWidget* widget, gpointer) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (GDK_IS_WAYLAND_DISPLAY(gdk_window_get_display(window))) {
        const char* handle = waylandWindowHandle(gOwner);
        if (handle) gdk_wayland_window_set_transient_for_exported(window, const_cast<char*>(handle));
        return;
    }
    GdkWindow* owner = ownerWindow();
    if (!owner) return;
    gdk_window_set_transient_for(window, owner);
    g_object_unref(owner);
}

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

PangoFontDescription* templateFont(const DialogTemplate& dialogTemplate) {
    PangoFontDescription* font = pango_font_description_from_string(dialogTemplate.fontName);
    pango_font_description_set_size(font, dialogTemplate.fontPoints * PANGO_SCALE);
    return font;
}

// Base units of the font: the average width of the 52 Latin letters and the height of a line.
void measureBaseUnits(Dialog* dialog, const DialogTemplate& dialogTemplate) {
    PangoFontDescription* font = templateFont(dialogTemplate);
    PangoLayout* layout = gtk_widget_create_pango_layout(
        dialog->window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    pango_layout_set_font_description(layout, font);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    pango_font_description_free(font);
    dialog->baseUnitX = width > 0 ? (width / 26 + 1) / 2 : 1;
    dialog->baseUnitY = height > 0 ? height : 1;
}

void applyFont(Dialog* dialog, const DialogTemplate& dialogTemplate) {
    char css[256];
    std::snprintf(css, sizeof css,
                  "* { font-family: \"%s\"; font-size: %dpt; }"
                  "button { padding: 0 4px; min-height: 0; min-width: 0; }",
                  dialogTemplate.fontName, dialogTemplate.fontPoints);
    dialog->style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(dialog->style, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(dialog->style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The named resource, decoded by its own format; an empty picture when it is missing or garbled.
GtkWidget* pictureWidget(const char* resourceName) {
    const Resource picture = findResource(resourceName);
    if (!picture.bytes || picture.size == 0) return gtk_image_new();
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, picture.bytes, picture.size, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    GtkWidget* image = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
    g_object_unref(loader);
    return image;
}

void send(Dialog* dialog, DialogMessage message, int control) {
    if (!dialog->ended) dialog->procedure(dialog, message, control);
}

void onButton(GtkWidget* widget, gpointer data) {
    Dialog* dialog = static_cast<Dialog*>(data);
    for (const Dialog::Control& control : dialog->controls) {
        if (control.widget == widget) send(dialog, DialogMessage::Command, control.id);
    }
}

// Escape is the cancel command. Enter on a focused push button is that button's; anywhere else it is
// the default button's.
gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
    Dialog* dialog = static_cast<Dialog*>(data);
    if (event->keyval == GDK_KEY_Escape) {
        send(dialog, DialogMessage::Command, kDialogCancel);
        return TRUE;
    }
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
    if (dialog->defaultControl == 0) return FALSE;
    send(dialog, DialogMessage::Command, dialog->defaultControl);
    return TRUE;
}

// The window never closes by itself: the procedure decides, as with Escape.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    Dialog* dialog = static_cast<Dialog*>(data);
    if (!dialog->ended && !dialog->procedure(dialog, DialogMessage::Close, 0)) {
        send(dialog, DialogMessage::Command, kDialogCancel);
    }
    return TRUE;
}

void answerAsByDefault(Dialog* dialog) {
    if (!dialog->ended && !dialog->procedure(dialog, DialogMessage::EndSession, 0) &&
        dialog->defaultControl != 0) {
        send(dialog, DialogMessage::Command, dialog->defaultControl);
    }
    if (!dialog->ended) endDialog(dialog, 0);
}

gboolean onQuitSignal(gint, GIOCondition, gpointer data) {
    answerAsByDefault(static_cast<Dialog*>(data));
    return G_SOURCE_CONTINUE;
}

// The characters an edit takes at most.
constexpr int kEditLongest = 40;

// A list of rows in columns whose titles are `titles`, separated by tabs, inside a scrolled frame.
GtkWidget* tableWidget(const char* titles) {
    gchar** names = g_strsplit(titles, "\t", -1);
    const int columns = static_cast<int>(g_strv_length(names));
    std::vector<GType> types(static_cast<std::size_t>(columns), G_TYPE_STRING);
    GtkListStore* store = gtk_list_store_newv(columns, types.data());
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    for (int i = 0; i < columns; ++i) {
        GtkCellRenderer* cell = gtk_cell_renderer_text_new();
        gtk_tree_view_append_column(GTK_TREE_VIEW(view), gtk_tree_view_column_new_with_attributes(
                                                             names[i], cell, "text", i, nullptr));
    }
    g_strfreev(names);
    GtkWidget* frame = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(frame), view);
    return frame;
}

GtkWidget* controlWidget(const DialogControl& control, Dialog* dialog) {
    GtkWidget* widget = nullptr;
    switch (control.kind) {
    case DialogControlKind::Picture:
        return pictureWidget(control.text);
    case DialogControlKind::CheckBox:
        widget = gtk_check_button_new_with_label(control.text);
        g_signal_connect(widget, "toggled", G_CALLBACK(onButton), dialog);
        break;
    case DialogControlKind::PushButton:
    case DialogControlKind::DefaultPushButton:
        widget = gtk_button_new_with_label(control.text);
        g_signal_connect(widget, "clicked", G_CALLBACK(onButton), dialog);
        break;
    case DialogControlKind::Label:
        widget = gtk_label_new(control.text);
        gtk_label_set_xalign(GTK_LABEL(widget), 0);
        break;
    case DialogControlKind::Edit:
        widget = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(widget), control.text);
        gtk_entry_set_max_length(GTK_ENTRY(widget), kEditLongest);
        g_signal_connect(widget, "changed", G_CALLBACK(onButton), dialog);
        break;
    case DialogControlKind::Table:
        return tableWidget(control.text);
    }
    return widget;
}

void buildWindow(Dialog* dialog, const DialogTemplate& dialogTemplate) {
    dialog->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog->window);
    gtk_window_set_title(window, dialogTemplate.caption);
    belongToOwner(dialog->window);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);

    dialog->captionBar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(dialog->captionBar), dialogTemplate.caption);
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(dialog->captionBar), FALSE);
    gtk_window_set_titlebar(window, dialog->captionBar);

    applyFont(dialog, dialogTemplate);
    measureBaseUnits(dialog, dialogTemplate);

    dialog->area = gtk_fixed_new();
    GtkWidget* area = dialog->area;
    gtk_container_add(GTK_CONTAINER(window), area);
    for (std::size_t i = 0; i < dialogTemplate.controlCount; ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        GtkWidget* widget = controlWidget(control, dialog);
        DialogRect rect{control.x, control.y, control.x + control.width, control.y + control.height};
        mapDialogRect(dialog, &rect);
        if (control.kind != DialogControlKind::Picture) {
            gtk_widget_set_size_request(widget, rect.right - rect.left, rect.bottom - rect.top);
        }
        gtk_fixed_put(GTK_FIXED(area), widget, rect.left, rect.top);
        dialog->controls.push_back({control.id, widget});
        if (control.kind == DialogControlKind::DefaultPushButton && dialog->defaultControl == 0) {
            dialog->defaultControl = control.id;
        }
    }
    DialogRect size{0, 0, dialogTemplate.width, dialogTemplate.height};
    mapDialogRect(dialog, &size);
    gtk_widget_set_size_request(area, size.right, size.bottom);

    g_signal_connect(dialog->window, "key-press-event", G_CALLBACK(onKey), dialog);
    g_signal_connect(dialog->window, "delete-event", G_CALLBACK(onDelete), dialog);
}

GdkRectangle primaryScreen() {
    GdkRectangle area{0, 0, 0, 0};
    GdkDisplay* display = gtkStarted() ? gdk_display_get_default() : nullptr;
    if (!display) return area;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) gdk_monitor_get_geometry(monitor, &area);
    return area;
}

// The owner window's place on the screen; the primary screen's when there is no owner.
GdkRectangle ownerPlace() {
    if (!gtkStarted()) return GdkRectangle{0, 0, 0, 0};
    GdkWindow* owner = ownerWindow();
    if (!owner) return primaryScreen();
    GdkRectangle place{0, 0, gdk_window_get_width(owner), gdk_window_get_height(owner)};
    gdk_window_get_origin(owner, &place.x, &place.y);
    g_object_unref(owner);
    return place.width > 0 && place.height > 0 ? place : primaryScreen();
}

gboolean onBoxQuitSignal(gint, GIOCondition, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

void onBoxResponse(GtkDialog*, gint, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

} // namespace

bool gtkStarted() {
    static const bool started = startGtk();
    return started;
}

void belongToOwner(GtkWidget* window) {
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    g_signal_connect(window, "realize", G_CALLBACK(onRealize), nullptr);
}

void belongToOwnerNow(GtkWidget* window) {
    onRealize(window, nullptr);
}

guint watchQuitSignal(GUnixFDSourceFunc answer, gpointer data) {
    const int descriptor = quitSignalDescriptor();
    return descriptor >= 0 ? g_unix_fd_add(descriptor, G_IO_IN, answer, data) : 0;
}

void unwatch(guint watch) {
    if (watch != 0) g_source_remove(watch);
}

void drainEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
}

int runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    if (!gtkStarted()) return -1;
    Dialog dialog;
    dialog.procedure = procedure;
    buildWindow(&dialog, dialogTemplate);
    procedure(&dialog, DialogMessage::Init, 0);
    if (quitSignalArrived()) answerAsByDefault(&dialog);
    if (!dialog.ended) {
        dialog.loop = g_main_loop_new(nullptr, FALSE);
        dialog.quitWatch = watchQuitSignal(onQuitSignal, &dialog);
        gtk_widget_show_all(dialog.window);
        g_main_loop_run(dialog.loop);
        unwatch(dialog.quitWatch);
        g_main_loop_unref(dialog.loop);
    }
    gtk_widget_destroy(dialog.window);
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(dialog.style));
    g_object_unref(dialog.style);
    drainEvents();
    return dialog.result;
}

bool showMessageDialog(const char* title, const char* text) {
    if (!gtkStarted()) return false;
    GtkWidget* box =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), title);
    belongToOwner(box);
    // Over the middle of the owner, at the size the box asks for.
    GtkRequisition size{0, 0};
    gtk_widget_get_preferred_size(box, nullptr, &size);
    const GdkRectangle place = ownerPlace();
    gtk_window_move(GTK_WINDOW(box), place.x + (place.width - size.width) / 2,
                    place.y + (place.height - size.height) / 2);
    if (!quitSignalArrived()) {
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        g_signal_connect(box, "response", G_CALLBACK(onBoxResponse), loop);
        const guint quitWatch = watchQuitSignal(onBoxQuitSignal, loop);
        gtk_widget_show_all(box);
        g_main_loop_run(loop);
        unwatch(quitWatch);
        g_main_loop_unref(loop);
    }
    gtk_widget_destroy(box);
    drainEvents();
    return true;
}

void setDialogOwner(const Window* owner) {
    gOwner = owner;
}

void endDialog(Dialog* dialog, int result) {
    dialog->result = result;
    dialog->ended = true;
    if (dialog->loop) g_main_loop_quit(dialog->loop);
}

bool isDialogButtonChecked(Dialog* dialog, int control) {
    for (const Dialog::Control& c : dialog->controls) {
        if (c.id == control && GTK_IS_TOGGLE_BUTTON(c.widget)) {
            return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c.widget));
        }
    }
    return false;
}

void checkDialogButton(Dialog* dialog, int control, bool checked) {
    for (const Dialog::Control& c : dialog->controls) {
        if (c.id == control && GTK_IS_TOGGLE_BUTTON(c.widget)) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.widget), checked);
        }
    }
}

namespace {

GtkWidget* controlOf(Dialog* dialog, int control) {
    for (const Dialog::Control& c : dialog->controls) {
        if (c.id == control) return c.widget;
    }
    return nullptr;
}

} // namespace

void focusDialogControl(Dialog* dialog, int control) {
    GtkWidget* widget = controlOf(dialog, control);
    if (widget) gtk_widget_grab_focus(widget);
}

void setDialogItemText(Dialog* dialog, int control, const char* text) {
    GtkWidget* widget = controlOf(dialog, control);
    if (widget && GTK_IS_LABEL(widget)) gtk_label_set_text(GTK_LABEL(widget), text);
    if (widget && GTK_IS_ENTRY(widget)) gtk_entry_set_text(GTK_ENTRY(widget), text);
}

void getDialogItemText(Dialog* dialog, int control, char* text, std::size_t size) {
    if (size == 0) return;
    text[0] = '\0';
    GtkWidget* widget = controlOf(dialog, control);
    const gchar* shown = nullptr;
    if (widget && GTK_IS_LABEL(widget)) shown = gtk_label_get_text(GTK_LABEL(widget));
    if (widget && GTK_IS_ENTRY(widget)) shown = gtk_entry_get_text(GTK_ENTRY(widget));
    if (!shown) return;
    // Cut before a character that would not fit whole.
    const gchar* end = shown;
    while (*end) {
        const gchar* next = g_utf8_next_char(end);
        if (static_cast<std::size_t>(next - shown) >= size) break;
        end = next;
    }
    std::memcpy(text, shown, static_cast<std::size_t>(end - shown));
    text[end - shown] = '\0';
}

void setDialogTableRows(Dialog* dialog, int control, const char* const* rows, int count, int selected) {
    GtkWidget* frame = controlOf(dialog, control);
    GtkWidget* view = frame && GTK_IS_BIN(frame) ? gtk_bin_get_child(GTK_BIN(frame)) : nullptr;
    if (!view || !GTK_IS_TREE_VIEW(view)) return;
    GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(view)));
    const int columns = gtk_tree_model_get_n_columns(GTK_TREE_MODEL(store));
    gtk_list_store_clear(store);
    for (int r = 0; r < count; ++r) {
        gchar** cells = g_strsplit(rows[r], "\t", columns);
        GtkTreeIter row;
        gtk_list_store_append(store, &row);
        for (int c = 0; c < columns && cells[c]; ++c) gtk_list_store_set(store, &row, c, cells[c], -1);
        g_strfreev(cells);
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
    gtk_tree_selection_unselect_all(selection);
    if (selected < 0 || selected >= count) return;
    GtkTreePath* path = gtk_tree_path_new_from_indices(selected, -1);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
}

int dialogTableSelection(Dialog* dialog, int control) {
    GtkWidget* frame = controlOf(dialog, control);
    GtkWidget* view = frame && GTK_IS_BIN(frame) ? gtk_bin_get_child(GTK_BIN(frame)) : nullptr;
    if (!view || !GTK_IS_TREE_VIEW(view)) return -1;
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), &model, &row))
        return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &row);
    const int selected = path && gtk_tree_path_get_depth(path) > 0 ? gtk_tree_path_get_indices(path)[0] : -1;
    gtk_tree_path_free(path);
    return selected;
}

void mapDialogRect(Dialog* dialog, DialogRect* rect) {
    rect->left = mulDiv(rect->left, dialog->baseUnitX, 4);
    rect->right = mulDiv(rect->right, dialog->baseUnitX, 4);
    rect->top = mulDiv(rect->top, dialog->baseUnitY, 8);
    rect->bottom = mulDiv(rect->bottom, dialog->baseUnitY, 8);
}

void moveDialog(Dialog* dialog, int x, int y, int width, int height) {
    int caption = 0;
    gtk_widget_show_all(dialog->captionBar); // a hidden widget asks for no height
    gtk_widget_get_preferred_height(dialog->captionBar, nullptr, &caption);
    gtk_widget_set_size_request(dialog->area, width, height > caption ? height - caption : 1);
    gtk_window_move(GTK_WINDOW(dialog->window), x, y);
}

int captionHeight() {
    if (!gtkStarted()) return 0;
    GtkWidget* bar = gtk_header_bar_new();
    g_object_ref_sink(bar);
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "Caption");
    gtk_widget_show(bar);
    int height = 0;
    gtk_widget_get_preferred_height(bar, nullptr, &height);
    g_object_unref(bar);
    return height;
}

DialogRect ownerArea() {
    const GdkRectangle place = ownerPlace();
    return DialogRect{place.x, place.y, place.x + place.width, place.y + place.height};
}

} // namespace platform
