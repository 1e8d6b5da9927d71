// SPDX-License-Identifier: MIT
// Key files of the game's own ("[group]" headers, "key=value" lines), parsed from bytes the caller
// has read, so that whatever rules the caller reads the player's files by still apply.
#pragma once

#include <cstddef>

namespace platform {

class KeyFile {
public:
    KeyFile();
    ~KeyFile();
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    // Replaces what was parsed before with the groups and keys of `size` bytes. A line ends at a
    // line feed or a carriage return; one that holds a NUL byte, that is neither a group, a key nor a
    // comment, or a key before any group, is dropped alone, and the lines around it stay. False when
    // nothing could be kept.
    bool parse(const char* bytes, std::size_t size);
    // The value of `key` in `group` as it is written, blanks after "=" dropped and nothing unescaped,
    // into `value` of `size` bytes. False, with `value` empty, when the key is missing or its value
    // does not fit whole. The last of a key written twice counts.
    bool value(const char* group, const char* key, char* value, std::size_t size) const;

private:
    struct Parsed;
    Parsed* _parsed;
};

} // namespace platform
