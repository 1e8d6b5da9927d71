// SPDX-License-Identifier: MIT
// A picture file read whole and decoded by the platform, once its header and structure show that it
// can be decoded within bounds (srcs/KPictureSize.h).
#pragma once

namespace platform {
class Picture;
enum class PictureFormat;
} // namespace platform

// Decodes the file at `path` as `format` into `picture`. A missing or unreadable file, anything but a
// regular file, a header claiming more pixels than plausiblePictureSize allows, a PNG cut inside a
// chunk, a TIFF whose strips or tiles would need more than 128 MB each, or a garbled file leaves the
// picture empty (0 x 0). Returns whether a picture is held.
bool decodePictureFile(const char* path, platform::PictureFormat format, platform::Picture& picture);
