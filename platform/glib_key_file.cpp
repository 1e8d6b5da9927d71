// SPDX-License-Identifier: MIT
// Key files on GLib's key-file parser (GKeyFile). Depends on: GLib. Limits: GLib refuses a whole
// text at its first bad line, so each line is first tried in a text of its own, after its group's
// header, and only the lines GLib takes are parsed together: a text of n lines costs n small parses.
// Values stay as written; GLib's own escapes (\s, \n, \\) are not undone.
#include "platform/key_file.h"

#include <glib.h>

#include <cstring>

namespace platform {

struct KeyFile::Parsed {
    GKeyFile* keys = g_key_file_new();
    ~Parsed() { g_key_file_free(keys); }
};

namespace {

bool takes(GKeyFile* trial, const GString* text) {
    return g_key_file_load_from_data(trial, text->str, text->len, G_KEY_FILE_NONE, nullptr);
}

// Whether GLib reads the line as a group's header, or as a bad one: blanks as GLib skips them, then '['.
bool isHeader(const char* line, std::size_t length) {
    std::size_t at = 0;
    while (at < length && g_ascii_isspace(line[at])) ++at;
    return at < length && line[at] == '[';
}

} // namespace

KeyFile::KeyFile() : _parsed(new Parsed) {}

KeyFile::~KeyFile() {
    delete _parsed;
}

bool KeyFile::parse(const char* bytes, std::size_t size) {
    GKeyFile* trial = g_key_file_new();
    GString* kept = g_string_sized_new(size + 1);
    // The header of the group the next lines belong to; empty before the first one, and after a
    // header GLib refuses, whose keys cannot be told from another group's.
    GString* header = g_string_new(nullptr);
    GString* text = g_string_new(nullptr);
    for (std::size_t at = 0; at < size;) {
        std::size_t end = at;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        const char* line = bytes + at;
        const std::size_t length = end - at;
        at = end + 1;
        if (length == 0 || std::memchr(line, '\0', length)) continue;
        if (isHeader(line, length)) {
            g_string_truncate(header, 0);
            g_string_truncate(text, 0);
            g_string_append_len(text, line, length);
            if (!takes(trial, text)) continue;
            g_string_append_len(header, line, length);
        } else {
            if (header->len == 0) continue;
            g_string_assign(text, header->str);
            g_string_append_c(text, '\n');
            g_string_append_len(text, line, length);
            if (!takes(trial, text)) continue;
        }
        g_string_append_len(kept, line, length);
        g_string_append_c(kept, '\n');
    }
    GKeyFile* keys = g_key_file_new();
    const bool parsed = kept->len > 0 && takes(keys, kept);
    g_key_file_free(_parsed->keys);
    _parsed->keys = keys;
    g_string_free(text, TRUE);
    g_string_free(header, TRUE);
    g_string_free(kept, TRUE);
    g_key_file_free(trial);
    return parsed;
}

bool KeyFile::value(const char* group, const char* key, char* value, std::size_t size) const {
    if (size == 0) return false;
    value[0] = '\0';
    gchar* found = g_key_file_get_value(_parsed->keys, group, key, nullptr);
    if (!found) return false;
    const std::size_t length = std::strlen(found);
    const bool fits = length < size;
    if (fits) std::memcpy(value, found, length + 1);
    g_free(found);
    return fits;
}

} // namespace platform
