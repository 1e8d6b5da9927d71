// SPDX-License-Identifier: MIT
// The settings window and the list of keys on GTK 3: a window of labelled controls laid out by GTK
// (pace as three radio buttons, switches as check buttons, volumes as scales from 0 to 100), each
// change handed back at once, and GTK's shortcuts window for the keys. Both belong to the game window
// as the dialogs do (platform/gtk_owner.h), and a request to end the program closes them.
// Depends on: GTK 3.20 or later (GtkShortcutsWindow). Limits: one window at a time, on the thread that
// runs the dialogs; the window's look is the desktop theme's. Its words, and the key list's the game
// hands it, come from the game's catalogue.
#include "platform/settings_window.h"

#include "platform/gtk_owner.h"

#define GETTEXT_PACKAGE "vumo"
#include <glib/gi18n-lib.h>

namespace platform {

namespace {

struct sSettingsWindow {
    SettingsValues* values;
    SettingsChanged changed;
    const KeyList* keys;
    GMainLoop* loop;
    GtkWidget* shown;
    guint keysLater; // the list of keys, about to be shown
    GtkWidget* pace[3];
    GtkWidget* todaysGame;
    GtkWidget* music;
    GtkWidget* musicVolume;
    GtkWidget* effects;
    GtkWidget* effectsVolume;
    GtkWidget* landing;
    GtkWidget* fullScreen;
};

bool isOn(GtkWidget* button) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button));
}

int volumeOf(GtkWidget* scale) {
    return static_cast<int>(gtk_range_get_value(GTK_RANGE(scale)) + 0.5);
}

// Every control read back, and handed on when anything differs from what the game has.
void onChange(GtkWidget*, gpointer data) {
    auto* window = static_cast<sSettingsWindow*>(data);
    SettingsValues now = *window->values;
    for (int i = 0; i < 3; ++i) {
        if (isOn(window->pace[i])) now.pace = i;
    }
    now.todaysGame = isOn(window->todaysGame);
    now.music = isOn(window->music);
    now.musicVolume = volumeOf(window->musicVolume);
    now.effects = isOn(window->effects);
    now.effectsVolume = volumeOf(window->effectsVolume);
    now.landing = isOn(window->landing);
    now.fullScreen = isOn(window->fullScreen);
    const SettingsValues& was = *window->values;
    if (now.pace == was.pace && now.todaysGame == was.todaysGame && now.music == was.music &&
        now.musicVolume == was.musicVolume && now.effects == was.effects &&
        now.effectsVolume == was.effectsVolume && now.landing == was.landing &&
        now.fullScreen == was.fullScreen) {
        return;
    }
    *window->values = now;
    window->changed(now);
}

GtkWidget* checkButton(const char* label, bool on, sSettingsWindow* window) {
    GtkWidget* button = gtk_check_button_new_with_mnemonic(label);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), on);
    g_signal_connect(button, "toggled", G_CALLBACK(onChange), window);
    return button;
}

// A scale from 0 to 100 in steps of 1, named for screen readers as its label reads.
GtkWidget* volumeScale(const char* name, int volume, sSettingsWindow* window) {
    GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
    gtk_range_set_value(GTK_RANGE(scale), volume);
    gtk_scale_set_digits(GTK_SCALE(scale), 0);
    gtk_widget_set_hexpand(scale, TRUE);
    gtk_widget_set_size_request(scale, 160, -1);
    atk_object_set_name(gtk_widget_get_accessible(scale), name);
    g_signal_connect(scale, "value-changed", G_CALLBACK(onChange), window);
    return scale;
}

GtkWidget* heading(const char* text) {
    GtkWidget* label = gtk_label_new(nullptr);
    char* markup = g_markup_printf_escaped("<b>%s</b>", text);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

void runKeyList(const KeyList& keys, GtkWidget* parent);

gboolean showKeysNow(gpointer data) {
    auto* window = static_cast<sSettingsWindow*>(data);
    window->keysLater = 0;
    runKeyList(*window->keys, window->shown);
    return G_SOURCE_REMOVE;
}

// Shown once the click is over: the list's own loop then never runs inside whatever delivered the click
// (an accessibility action, whose bridge is left with windows gone under it otherwise).
void onKeys(GtkWidget*, gpointer data) {
    auto* window = static_cast<sSettingsWindow*>(data);
    if (window->keysLater == 0) window->keysLater = g_idle_add(showKeysNow, window);
}

gboolean onClose(GtkWidget*, GdkEvent*, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return TRUE;
}

void onCloseButton(GtkWidget*, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

gboolean onEscape(GtkWidget*, GdkEventKey* event, gpointer loop) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return TRUE;
}

gboolean onQuitSignal(gint, GIOCondition, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

// Shows `window` (its content already shown) until its loop is quit, then destroys it.
void runUntilClosed(GtkWidget* window, GMainLoop* loop) {
    g_signal_connect(window, "delete-event", G_CALLBACK(onClose), loop);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onEscape), loop);
    const guint quitWatch = watchQuitSignal(onQuitSignal, loop);
    gtk_widget_show(window);
    g_main_loop_run(loop);
    unwatch(quitWatch);
    gtk_widget_destroy(window);
    drainEvents();
}

GtkWidget* buildSettings(sSettingsWindow* window) {
    const SettingsValues& values = *window->values;
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    g_object_set(grid, "margin", 18, nullptr);
    int row = 0;
    gtk_grid_attach(GTK_GRID(grid), heading(_("Game")), 0, row++, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(_("Pace")), 0, row, 1, 1);
    GtkWidget* paces = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    const char* const names[3] = {_("_Relaxed"), _("_Classic"), _("_Fast")};
    for (int i = 0; i < 3; ++i) {
        window->pace[i] = gtk_radio_button_new_with_mnemonic_from_widget(
            i == 0 ? nullptr : GTK_RADIO_BUTTON(window->pace[0]), names[i]);
        gtk_box_pack_start(GTK_BOX(paces), window->pace[i], FALSE, FALSE, 0);
    }
    gtk_toggle_button_set_active(
        GTK_TOGGLE_BUTTON(window->pace[values.pace >= 0 && values.pace < 3 ? values.pace : 1]), TRUE);
    for (GtkWidget* pace : window->pace) g_signal_connect(pace, "toggled", G_CALLBACK(onChange), window);
    gtk_grid_attach(GTK_GRID(grid), paces, 1, row++, 1, 1);
    window->todaysGame = checkButton(_("_Today's game"), values.todaysGame, window);
    gtk_grid_attach(GTK_GRID(grid), window->todaysGame, 0, row++, 2, 1);
    window->landing = checkButton(_("_Landing marker"), values.landing, window);
    gtk_grid_attach(GTK_GRID(grid), window->landing, 0, row++, 2, 1);
    window->fullScreen = checkButton(_("F_ull screen"), values.fullScreen, window);
    gtk_grid_attach(GTK_GRID(grid), window->fullScreen, 0, row++, 2, 1);

    gtk_grid_attach(GTK_GRID(grid), heading(_("Sound")), 0, row++, 2, 1);
    window->music = checkButton(_("_Music"), values.music, window);
    window->musicVolume = volumeScale(_("Music volume"), values.musicVolume, window);
    gtk_grid_attach(GTK_GRID(grid), window->music, 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), window->musicVolume, 1, row++, 1, 1);
    window->effects = checkButton(_("_Effects"), values.effects, window);
    window->effectsVolume = volumeScale(_("Effects volume"), values.effectsVolume, window);
    gtk_grid_attach(GTK_GRID(grid), window->effects, 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), window->effectsVolume, 1, row++, 1, 1);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* keys = gtk_button_new_with_mnemonic(_("_Keys"));
    g_signal_connect(keys, "clicked", G_CALLBACK(onKeys), window);
    GtkWidget* close = gtk_button_new_with_mnemonic(_("_Close"));
    g_signal_connect(close, "clicked", G_CALLBACK(onCloseButton), window->loop);
    gtk_box_pack_start(GTK_BOX(buttons), keys, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), close, FALSE, FALSE, 0);
    g_object_set(buttons, "margin-top", 12, nullptr);
    gtk_grid_attach(GTK_GRID(grid), buttons, 0, row, 2, 1);
    gtk_widget_show_all(grid);
    return grid;
}

// GTK's shortcuts window listing `keys`, made once and kept for the run: the accessibility bridge
// still refers to a destroyed one's widgets.
GtkWidget* keyListWindow(const KeyList& keys) {
    static GtkWidget* made = nullptr;
    if (made) return made;
    made = GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "title", _("Keys"), "modal", TRUE, nullptr));
    GtkWidget* section = GTK_WIDGET(
        g_object_new(GTK_TYPE_SHORTCUTS_SECTION, "section-name", "keys", "visible", TRUE, nullptr));
    for (std::size_t g = 0; g < keys.count; ++g) {
        const KeyGroup& group = keys.groups[g];
        GtkWidget* box = GTK_WIDGET(
            g_object_new(GTK_TYPE_SHORTCUTS_GROUP, "title", _(group.title), "visible", TRUE, nullptr));
        for (std::size_t k = 0; k < group.count; ++k) {
            GtkWidget* key =
                GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SHORTCUT, "accelerator", group.keys[k].accelerator,
                                        "title", _(group.keys[k].title), "visible", TRUE, nullptr));
            gtk_container_add(GTK_CONTAINER(box), key);
        }
        gtk_container_add(GTK_CONTAINER(section), box);
    }
    gtk_container_add(GTK_CONTAINER(made), section);
    g_signal_connect(made, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    return made;
}

// The dialog on screen that waits for the player (the start-up dialog), for a window opened from it
// to stay over it; nullptr when none is open.
GtkWidget* openDialog() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        GtkWidget* window = GTK_WIDGET(at->data);
        if (gtk_widget_get_visible(window) && gtk_window_get_modal(GTK_WINDOW(window))) found = window;
    }
    g_list_free(windows);
    return found;
}

gboolean onKeyListHidden(GtkWidget*, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return FALSE;
}

// The list over `parent` when one is given, else over the owner window, until it hides itself (its
// close button, Escape).
void runKeyList(const KeyList& keys, GtkWidget* parent) {
    GtkWidget* shown = keyListWindow(keys);
    gtk_window_set_transient_for(GTK_WINDOW(shown), parent ? GTK_WINDOW(parent) : nullptr);
    if (!parent) {
        gtk_widget_realize(shown);
        belongToOwnerNow(shown);
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const gulong hidden = g_signal_connect(shown, "hide", G_CALLBACK(onKeyListHidden), loop);
    const guint quitWatch = watchQuitSignal(onQuitSignal, loop);
    gtk_widget_show(shown);
    g_main_loop_run(loop);
    unwatch(quitWatch);
    g_signal_handler_disconnect(shown, hidden);
    gtk_widget_hide(shown);
    g_main_loop_unref(loop);
    drainEvents();
}

} // namespace

bool runSettingsWindow(SettingsValues* values, SettingsChanged changed, const KeyList& keys) {
    if (!gtkStarted()) return false;
    sSettingsWindow window{};
    window.values = values;
    window.changed = changed;
    window.keys = &keys;
    window.loop = g_main_loop_new(nullptr, FALSE);
    GtkWidget* shown = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    window.shown = shown;
    gtk_window_set_title(GTK_WINDOW(shown), _("Settings"));
    gtk_window_set_resizable(GTK_WINDOW(shown), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(shown), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(shown), GTK_WIN_POS_CENTER_ON_PARENT);
    if (GtkWidget* dialog = openDialog()) {
        gtk_window_set_transient_for(GTK_WINDOW(shown), GTK_WINDOW(dialog));
        gtk_window_set_modal(GTK_WINDOW(shown), TRUE);
    } else {
        belongToOwner(shown);
    }
    gtk_container_add(GTK_CONTAINER(shown), buildSettings(&window));
    runUntilClosed(shown, window.loop);
    if (window.keysLater != 0) g_source_remove(window.keysLater);
    g_main_loop_unref(window.loop);
    return true;
}

bool showKeyList(const KeyList& keys) {
    if (!gtkStarted()) return false;
    runKeyList(keys, nullptr);
    return true;
}

} // namespace platform
