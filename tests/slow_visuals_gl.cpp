// The system's GL library as a display that offers only visuals without acceleration: every visual
// and frame-buffer configuration reports the slow caveat, and a request for one without a caveat
// finds none. SDL loads it in place of libGL.so.1 (SDL_OPENGL_LIBRARY); all it does not define comes
// from the real library, which it depends on, so the program draws as it always does.
#include <GL/glx.h>

#include <dlfcn.h>
#include <vector>

namespace {

void* realFunction(const char* name) {
    // The program's own libGL.so.1 when it has one loaded already, so both share one GL state.
    static void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

template <typename Function> Function* real(const char* name) {
    return reinterpret_cast<Function*>(realFunction(name));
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

} // namespace

extern "C" {

GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count) {
    std::vector<int> request;
    *count = 0;
    if (!withoutCaveatDemand(attributes, false, &request)) return nullptr;
    return real<decltype(glXChooseFBConfig)>("glXChooseFBConfig")(display, screen, request.data(), count);
}

XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes) {
    std::vector<int> request;
    if (!withoutCaveatDemand(attributes, true, &request)) return nullptr;
    return real<decltype(glXChooseVisual)>("glXChooseVisual")(display, screen, request.data());
}

int glXGetFBConfigAttrib(Display* display, GLXFBConfig config, int attribute, int* value) {
    const int result =
        real<decltype(glXGetFBConfigAttrib)>("glXGetFBConfigAttrib")(display, config, attribute, value);
    if (result == Success && attribute == GLX_CONFIG_CAVEAT) *value = GLX_SLOW_CONFIG;
    return result;
}

int glXGetConfig(Display* display, XVisualInfo* visual, int attribute, int* value) {
    const int result = real<decltype(glXGetConfig)>("glXGetConfig")(display, visual, attribute, value);
    if (result == Success && attribute == GLX_CONFIG_CAVEAT) *value = GLX_SLOW_CONFIG;
    return result;
}

// Functions asked for by name are this library's where it has its own.
__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    const char* const text = reinterpret_cast<const char*>(name);
    const struct {
        const char* name;
        __GLXextFuncPtr function;
    } own[] = {
        {"glXChooseFBConfig", reinterpret_cast<__GLXextFuncPtr>(glXChooseFBConfig)},
        {"glXChooseVisual", reinterpret_cast<__GLXextFuncPtr>(glXChooseVisual)},
        {"glXGetFBConfigAttrib", reinterpret_cast<__GLXextFuncPtr>(glXGetFBConfigAttrib)},
        {"glXGetConfig", reinterpret_cast<__GLXextFuncPtr>(glXGetConfig)},
    };
    for (const auto& entry : own) {
        if (__builtin_strcmp(entry.name, text) == 0) return entry.function;
    }
    return real<decltype(glXGetProcAddressARB)>("glXGetProcAddressARB")(name);
}

__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
    return glXGetProcAddressARB(name);
}

} // extern "C"
