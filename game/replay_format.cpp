// SPDX-License-Identifier: MIT
// The recorded game's file: a fixed header, then each frame's input as what changed since the frame
// before, runs of unchanged frames as one byte. Every number is little-endian whatever the host, so
// a file reads the same everywhere; the header's checksum covers the frames, and the reader checks
// the whole file before anything of it is played.
#include "game/game.h"
#include "game/language.h"

#include "srcs/KInput.h"

#include <cstring>

namespace {

// Turns a game's input frames into one byte image and back. The writer is driven in order: begin,
// add for each frame, then finish, which fills in the header fields known only at the end.
// CheckReplay walks that image without playing it, and KReplayReader steps through the same
// records with no bounds checks of its own inside a record, so it may only be given an image for
// which CheckReplay returned none. Writer and reader both carry the last frame along, since a
// record means nothing without the one before it.
const char kMagic[8] = {'V', 'U', 'M', 'O', 'G', 'A', 'M', 'E'};
const unsigned char kFormat = 1;
// magic, format, pace, program, seed, frames, score, result, frames' size, frames' checksum, the
// cube clock and the drain
const std::size_t kProgramAt = 10, kSeedAt = 26, kFramesAt = 30, kScoreAt = 34, kResultAt = 42, kSizeAt = 46,
                  kSumAt = 50, kClockAt = 54, kDrainAt = 58, kHeaderBytes = 59;
// The drain's cells: the bottom row's.
const unsigned kDrainFirst = kFieldCells - kFieldSize, kDrainLast = kFieldCells - 1;
// The most a frame's record takes: its tag, the pointer, both key words, the modifiers, the stick.
const std::size_t kLargestFrame = 1 + 4 + 4 + 4 + 2 + 4;
// A byte with the top bit set is a run, its low seven bits holding the count less one: 0x80 is one
// repeated frame, 0xff is 128.
const unsigned kRun = 0x80, kLongestRun = 128;
// A record's fields follow its tag in the order of these bits; add, CheckReplay and next must
// agree on that order and on each field's size. 0x40 is unused and refused by CheckReplay.
enum : unsigned { kNear = 0x01, kFar = 0x02, kHeld = 0x04, kPressed = 0x08, kMods = 0x10, kStick = 0x20 };

// Lowest byte first: 0x1234 in two bytes is stored as 34 12. Bytes of the value beyond the count
// are dropped.
void put(unsigned char* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t get(const unsigned char* at, int bytes) {
    uint64_t value = 0;
    // Widened before the shift, because an eight-byte value shifts by up to 56, more than an int
    // can take.
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

// 32-bit FNV-1a. Passing an earlier result as the hash continues it, which is how GameResult
// chains several values into one.
uint32_t digest(const unsigned char* bytes, std::size_t size, uint32_t hash = 2166136261u) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

template <typename T> uint32_t digestOf(const T& value, uint32_t hash) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return digest(bytes, sizeof bytes, hash);
}

// The range of one signed byte: a move from 100 to 227 is near, to 228 is not.
bool isNear(int from, int to) {
    return to - from >= -128 && to - from <= 127;
}

} // namespace

// Decides which frames fold into a run, so a field left out here would lose its changes whenever
// nothing else changed.
bool operator==(const sFrameInput& a, const sFrameInput& b) {
    return a.x == b.x && a.y == b.y && a.held == b.held && a.pressed == b.pressed &&
           a.arrowModifiers == b.arrowModifiers && a.returnModifiers == b.returnModifiers &&
           a.stickX == b.stickX && a.stickY == b.stickY;
}

// Keeps the pointer and copies nothing: the buffer must hold kReplayBytes and outlive the
// recording.
KReplayWriter::KReplayWriter(unsigned char* image) : _image(image) {}

// Starts a recording afresh. The frame count, score, result, size and checksum stay zero until
// finish, and CheckReplay refuses an image left in that state.
void KReplayWriter::begin(EPace pace, uint32_t seed, int32_t cubeClock, uint8_t drain) {
    std::memset(_image, 0, kHeaderBytes);
    std::memcpy(_image, kMagic, sizeof kMagic);
    _image[8] = kFormat;
    _image[9] = static_cast<unsigned char>(pace);
    // Copies at most one byte less than the field holds, so the zero from the memset above still
    // ends the string.
    std::strncpy(reinterpret_cast<char*>(_image + kProgramAt), VUMO_VERSION,
                 sizeof sReplayHeader{}.program - 1);
    put(_image + kSeedAt, seed, 4);
    put(_image + kClockAt, static_cast<uint32_t>(cubeClock), 4);
    _image[kDrainAt] = drain;
    _size = kHeaderBytes;
    _frames = 0;
    _full = false;
    _last = sFrameInput{};
}

bool KReplayWriter::add(const sFrameInput& frame) {
    if (_full) return false;
    // Tested against the largest record, 19 bytes, before anything is written, so the writes below
    // need no checks. Once full, the recording stays full and finish returns 0: a game too long is
    // not kept in part.
    if (_size + kLargestFrame > kReplayBytes) {
        _full = true;
        return false;
    }
    // Counted before the comparison, so the first frame always gets a record of its own, a lone
    // zero tag if its input is all zero.
    ++_frames;
    // A frame as the one before lengthens the run the last byte holds, while it can.
    if (frame == _last && _frames > 1) {
        unsigned char& tag = _image[_size - 1];
        // The top bit alone does not prove a run, since a record's last data byte may have it set
        // too; the byte's place must also match _runAt.
        const bool runOpen = _size > kHeaderBytes && (tag & kRun) != 0 && (tag & 0x7f) + 1u < kLongestRun &&
                             _runAt == _size - 1;
        if (runOpen) {
            ++tag;
        } else {
            _runAt = _size;
            _image[_size++] = static_cast<unsigned char>(kRun);
        }
        return true;
    }
    unsigned char* tag = _image + _size++;
    *tag = 0;
    if (frame.x != _last.x || frame.y != _last.y) {
        // One axis out of range sends both as full coordinates, four bytes instead of two.
        if (isNear(_last.x, frame.x) && isNear(_last.y, frame.y)) {
            *tag |= kNear;
            _image[_size++] = static_cast<unsigned char>(frame.x - _last.x);
            _image[_size++] = static_cast<unsigned char>(frame.y - _last.y);
        } else {
            *tag |= kFar;
            put(_image + _size, static_cast<uint16_t>(frame.x), 2);
            put(_image + _size + 2, static_cast<uint16_t>(frame.y), 2);
            _size += 4;
        }
    }
    if (frame.held != _last.held) {
        *tag |= kHeld;
        put(_image + _size, frame.held, 4);
        _size += 4;
    }
    // A key pressed for a single frame costs two records: one to set the word, one to clear it on
    // the next frame.
    if (frame.pressed != _last.pressed) {
        *tag |= kPressed;
        put(_image + _size, frame.pressed, 4);
        _size += 4;
    }
    if (frame.arrowModifiers != _last.arrowModifiers || frame.returnModifiers != _last.returnModifiers) {
        *tag |= kMods;
        _image[_size++] = frame.arrowModifiers;
        _image[_size++] = frame.returnModifiers;
    }
    if (frame.stickX != _last.stickX || frame.stickY != _last.stickY) {
        *tag |= kStick;
        put(_image + _size, static_cast<uint16_t>(frame.stickX), 2);
        put(_image + _size + 2, static_cast<uint16_t>(frame.stickY), 2);
        _size += 4;
    }
    _last = frame;
    return true;
}

// Returns the file's length in bytes, or 0 when there is nothing to keep. Only the header is
// written, so the frames stay as they were.
std::size_t KReplayWriter::finish(double score, uint32_t result) {
    if (_full || _frames == 0) return 0;
    put(_image + kFramesAt, _frames, 4);
    uint64_t scoreBits = 0;
    std::memcpy(&scoreBits, &score, sizeof scoreBits);
    put(_image + kScoreAt, scoreBits, 8);
    put(_image + kResultAt, result, 4);
    put(_image + kSizeAt, _size - kHeaderBytes, 4);
    put(_image + kSumAt, digest(_image + kHeaderBytes, _size - kHeaderBytes), 4);
    return _size;
}

// The header is left untouched by the first three faults; after later ones it may be only partly
// filled.
EReplayFault CheckReplay(const unsigned char* image, std::size_t size, sReplayHeader* header) {
    if (size < kHeaderBytes || std::memcmp(image, kMagic, sizeof kMagic) != 0)
        return EReplayFault::notAReplay;
    if (image[8] != kFormat) return EReplayFault::otherFormat;
    if (size > kReplayBytes) return EReplayFault::tooLong;
    *header = sReplayHeader{};
    std::memcpy(header->program, image + kProgramAt, sizeof header->program);
    header->program[sizeof header->program - 1] = '\0';
    // Compared before the checks on length and checksum, so a game from another version is
    // reported as such. The program name is already in the header by then.
    if (std::strcmp(header->program, VUMO_VERSION) != 0) return EReplayFault::otherProgram;
    // The checksum does not cover the header, so the pace and the drain are checked by range. A
    // pace numbered above fast would need this bound moved.
    if (image[9] > static_cast<unsigned char>(EPace::fast)) return EReplayFault::damaged;
    header->pace = static_cast<EPace>(image[9]);
    header->seed = static_cast<uint32_t>(get(image + kSeedAt, 4));
    header->frames = static_cast<uint32_t>(get(image + kFramesAt, 4));
    const uint64_t scoreBits = get(image + kScoreAt, 8);
    std::memcpy(&header->score, &scoreBits, sizeof header->score);
    header->result = static_cast<uint32_t>(get(image + kResultAt, 4));
    header->cubeClock = static_cast<int32_t>(static_cast<uint32_t>(get(image + kClockAt, 4)));
    header->drain = image[kDrainAt];
    if (header->drain < kDrainFirst || header->drain > kDrainLast) return EReplayFault::damaged;
    if (get(image + kSizeAt, 4) != size - kHeaderBytes) return EReplayFault::wrongLength;
    if (get(image + kSumAt, 4) != digest(image + kHeaderBytes, size - kHeaderBytes))
        return EReplayFault::damaged;
    // Every record whole and well formed, and exactly the frames announced.
    const unsigned char* at = image + kHeaderBytes;
    const unsigned char* const end = image + size;
    // 64 bits wide, so that long runs cannot wrap the sum round to the announced count.
    uint64_t frames = 0;
    while (at < end) {
        const unsigned tag = *at++;
        if (tag & kRun) {
            frames += (tag & 0x7f) + 1u;
            continue;
        }
        if ((tag & kNear) && (tag & kFar)) return EReplayFault::damaged;
        if (tag & 0x40) return EReplayFault::damaged;
        const std::size_t bytes = ((tag & kNear) ? 2 : 0) + ((tag & kFar) ? 4 : 0) + ((tag & kHeld) ? 4 : 0) +
                                  ((tag & kPressed) ? 4 : 0) + ((tag & kMods) ? 2 : 0) +
                                  ((tag & kStick) ? 4 : 0);
        // Compares with what remains before advancing, so the pointer never passes the end.
        if (static_cast<std::size_t>(end - at) < bytes) return EReplayFault::wrongLength;
        at += bytes;
        ++frames;
    }
    if (frames == 0 || frames != header->frames) return EReplayFault::wrongLength;
    return EReplayFault::none;
}

// Relies on the image being at least a header long, as CheckReplay ensures.
KReplayReader::KReplayReader(const unsigned char* image, std::size_t size)
    : _at(image + kHeaderBytes), _end(image + size) {}

// Gives one frame a call, and false once the runs and records are used up.
bool KReplayReader::next(sFrameInput* frame) {
    if (_run > 0) {
        --_run;
        *frame = _last;
        return true;
    }
    if (_at >= _end) return false;
    const unsigned tag = *_at++;
    if (tag & kRun) {
        // This call gives the run's first frame, so only the rest are left to count: 0x82 gives
        // this one and two more.
        _run = tag & 0x7f;
        *frame = _last;
        return true;
    }
    if (tag & kNear) {
        // The byte is read as signed, so 0xff moves one pixel back rather than 255 forward.
        _last.x = static_cast<int16_t>(_last.x + static_cast<signed char>(_at[0]));
        _last.y = static_cast<int16_t>(_last.y + static_cast<signed char>(_at[1]));
        _at += 2;
    }
    if (tag & kFar) {
        _last.x = static_cast<int16_t>(get(_at, 2));
        _last.y = static_cast<int16_t>(get(_at + 2, 2));
        _at += 4;
    }
    if (tag & kHeld) {
        _last.held = static_cast<uint32_t>(get(_at, 4));
        _at += 4;
    }
    if (tag & kPressed) {
        _last.pressed = static_cast<uint32_t>(get(_at, 4));
        _at += 4;
    }
    if (tag & kMods) {
        _last.arrowModifiers = _at[0];
        _last.returnModifiers = _at[1];
        _at += 2;
    }
    if (tag & kStick) {
        _last.stickX = static_cast<int16_t>(get(_at, 2));
        _last.stickY = static_cast<int16_t>(get(_at + 2, 2));
        _at += 4;
    }
    *frame = _last;
    return true;
}

// A fingerprint of the score and the field. Changing the fields digested or their order changes
// the result for the same game.
uint32_t GameResult() {
    uint32_t hash = digestOf(gScore, 2166136261u);
    for (const sCube& cell : gameField) {
        hash = digestOf(cell.color, hash);
        hash = digestOf(cell.zoom, hash);
        hash = digestOf(cell.spdy, hash);
        hash = digestOf(cell.bonusID, hash);
    }
    return hash;
}

// The text comes back in English, only marked for the catalogues; the caller translates it when
// showing it.
const char* ReplayFaultText(EReplayFault fault) {
    switch (fault) {
    case EReplayFault::none:
        return "";
    case EReplayFault::missing:
        return N_("There is no such file of yours, or it is empty.");
    case EReplayFault::notAReplay:
        return N_("The file is no recorded game of Vumo!.");
    case EReplayFault::otherFormat:
        return N_("The game was recorded in a form this version of Vumo! does not read.");
    case EReplayFault::otherProgram:
        return N_("The game was recorded by another version of Vumo!, whose rules may differ.");
    case EReplayFault::damaged:
        return N_("The recorded game is damaged: its checksum does not match.");
    case EReplayFault::wrongLength:
        return N_("The recorded game is cut short or damaged: its length does not match.");
    case EReplayFault::tooLong:
        return N_("The file is longer than any recorded game can be.");
    }
    return "";
}
