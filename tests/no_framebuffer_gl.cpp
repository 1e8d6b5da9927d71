// SPDX-License-Identifier: MIT
// The system's GL library as a driver without framebuffer objects: the extension list leaves them out,
// so the engine draws straight into the window as it does on such drivers. Preloaded (LD_PRELOAD), so
// that the program's own glGetString is this one; everything else is the real library's.
#include <GL/gl.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

extern "C" const GLubyte* glGetString(GLenum name) {
    using GetString = const GLubyte* (*)(GLenum);
    static const GetString real = reinterpret_cast<GetString>(dlsym(RTLD_NEXT, "glGetString"));
    const GLubyte* text = real ? real(name) : nullptr;
    if (name != GL_EXTENSIONS || !text) return text;
    // One list per process is enough: the test makes one kind of context.
    static std::string kept;
    kept.clear();
    const char* hidden[] = {"GL_ARB_framebuffer_object", "GL_EXT_framebuffer_object",
                            "GL_EXT_framebuffer_blit"};
    const char* at = reinterpret_cast<const char*>(text);
    while (*at) {
        const char* end = std::strchr(at, ' ');
        const std::string extension(at, end ? end - at : std::strlen(at));
        bool keep = !extension.empty();
        for (const char* name : hidden) keep = keep && extension != name;
        if (keep) kept += extension + " ";
        at += extension.size() + (end ? 1 : 0);
    }
    return reinterpret_cast<const GLubyte*>(kept.c_str());
}
