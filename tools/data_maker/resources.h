// The resources compiled into the program: the start-up dialog's title picture (160 x 120, 24-bit
// BMP) and the window icon (PNG), written as the C++ source of platform::findResource.
#pragma once

#include <string>

namespace data {

// The whole source file, or an empty string when a picture could not be made.
std::string resourcesSource();

} // namespace data
