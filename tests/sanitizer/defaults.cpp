// SPDX-License-Identifier: MIT
// The sanitizers' options and suppressions, the one place they are set. Every executable of a
// sanitizer build carries them (the top CMakeLists.txt links this file into each), so the suites, the
// fuzz targets, the data tool at build time, the soak and a run by hand all report alike, with no
// environment to pass on to the programs they start. ASAN_OPTIONS and its kin still add to these for
// one run.
extern "C" {

// An error ends the run with its report; a leak is an error. A size from outside that the allocator
// cannot serve fails as the system's allocator fails it (the program checks every such allocation),
// instead of stopping the run.
const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:allocator_may_return_null=1";
}

const char* __lsan_default_options() {
    return "print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __tsan_default_options() {
    return "halt_on_error=1";
}

// Leaks inside system libraries that the program cannot free (drivers and toolkit caches). Cairo 1.16
// allocates while it destroys a group's pattern drawn on an SVG surface and never frees it (the data
// tool's scalable icon); the library has no frame pointers, so only its name can be matched.
const char* __lsan_default_suppressions() {
    return "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libcairo.so\n";
}

// Races inside system libraries outside the program's control.
const char* __tsan_default_suppressions() {
    return "race:libasound.so\n"
           "race:libpulse.so\n";
}
}
