// SPDX-License-Identifier: MIT
// The system's GL library as a display that offers only visuals without acceleration: every visual
// and frame-buffer configuration reports the slow caveat, and a request for one without a caveat
// finds none. SDL loads it in place of libGL.so.1 (SDL_OPENGL_LIBRARY); all it does not define comes
// from the real library, which it depends on, so the program draws as it always does.
#include <GL/glx.h>

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

// The real library's function: the next definition after this library's own.
template <typename Function> Function* real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// glXChooseVisual's attribute list has flags without a value; frame-buffer lists pair every entry.
bool isFlag(int attribute, bool visualList) {
    return visualList && (attribute == GLX_USE_GL || attribute == GLX_RGBA || attribute == GLX_DOUBLEBUFFER ||
                          attribute == GLX_STEREO);
}

// The request as the real library should see it: a demand for the slow caveat is met by every
// configuration here, so it goes; false when the request demands no caveat at all, which none meets.
bool withoutCaveatDemand(const int* attributes, bool visualList, std::vector<int>* out) {
    for (const int* at = attributes; at && *at != None; ++at) {
        if (isFlag(*at, visualList)) {
            out->push_back(*at);
            continue;
        }
        if (*at == GLX_CONFIG_CAVEAT) {
            if (at[1] == GLX_NONE) return false;
        } else {
            out->push_back(at[0]);
            out->push_back(at[1]);
        }
        ++at;
    }
    out->push_back(None);
    return true;
}

// The library's own versions. A program that links the real GLX library would have the exported names
// below bound to that library's functions even inside this one, so the table of functions asked for
// by name holds these.
GLXFBConfig* chooseFBConfig(Display* display, int screen, const int* attributes, int* count) {
    std::vector<int> request;
    *count = 0;
    if (!withoutCaveatDemand(attributes, false, &request)) return nullptr;
    return real<decltype(glXChooseFBConfig)>("glXChooseFBConfig")(display, screen, request.data(), count);
}

XVisualInfo* chooseVisual(Display* display, int screen, int* attributes) {
    std::vector<int> request;
    if (!withoutCaveatDemand(attributes, true, &request)) return nullptr;
    return real<decltype(glXChooseVisual)>("glXChooseVisual")(display, screen, request.data());
}

int fbConfigAttribute(Display* display, GLXFBConfig config, int attribute, int* value) {
    const int result =
        real<decltype(glXGetFBConfigAttrib)>("glXGetFBConfigAttrib")(display, config, attribute, value);
    if (result == Success && attribute == GLX_CONFIG_CAVEAT) *value = GLX_SLOW_CONFIG;
    return result;
}

int visualAttribute(Display* display, XVisualInfo* visual, int attribute, int* value) {
    const int result = real<decltype(glXGetConfig)>("glXGetConfig")(display, visual, attribute, value);
    if (result == Success && attribute == GLX_CONFIG_CAVEAT) *value = GLX_SLOW_CONFIG;
    return result;
}

// Functions asked for by name are this library's where it has its own.
__GLXextFuncPtr procAddress(const GLubyte* name) {
    const struct {
        const char* name;
        __GLXextFuncPtr function;
    } own[] = {
        {"glXChooseFBConfig", reinterpret_cast<__GLXextFuncPtr>(chooseFBConfig)},
        {"glXChooseVisual", reinterpret_cast<__GLXextFuncPtr>(chooseVisual)},
        {"glXGetFBConfigAttrib", reinterpret_cast<__GLXextFuncPtr>(fbConfigAttribute)},
        {"glXGetConfig", reinterpret_cast<__GLXextFuncPtr>(visualAttribute)},
        {"glXGetProcAddressARB", reinterpret_cast<__GLXextFuncPtr>(procAddress)},
        {"glXGetProcAddress", reinterpret_cast<__GLXextFuncPtr>(procAddress)},
    };
    for (const auto& entry : own) {
        if (std::strcmp(entry.name, reinterpret_cast<const char*>(name)) == 0) return entry.function;
    }
    return real<decltype(glXGetProcAddressARB)>("glXGetProcAddressARB")(name);
}

} // namespace

// What SDL looks up in this library by name.
extern "C" {

GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count) {
    return chooseFBConfig(display, screen, attributes, count);
}

XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes) {
    return chooseVisual(display, screen, attributes);
}

int glXGetFBConfigAttrib(Display* display, GLXFBConfig config, int attribute, int* value) {
    return fbConfigAttribute(display, config, attribute, value);
}

int glXGetConfig(Display* display, XVisualInfo* visual, int attribute, int* value) {
    return visualAttribute(display, visual, attribute, value);
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    return procAddress(name);
}

__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
    return procAddress(name);
}

} // extern "C"
