// Counts the frames a program presents, for tools/soak.sh. Preloaded in front of SDL, it passes every
// buffer swap on and then counts it in the file that VUMO_FRAME_COUNT names: one 64-bit count, kept
// in place through a shared mapping, so that a watcher reads it at any moment. When the program ends
// (after main has returned), the threads still running beside the ending one are written to the same
// name with ".threads" appended, one "id name" line each.
// Depends on: the dynamic loader (dlsym with RTLD_NEXT). Limits: counts the swaps of every window; a
// program killed or ended with _exit leaves no thread list.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct SDL_Window;

namespace {

uint64_t* gFrames = nullptr;

__attribute__((constructor)) void mapTheCount() {
    const char* path = getenv("VUMO_FRAME_COUNT");
    if (!path) return;
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    if (ftruncate(file, sizeof(uint64_t)) == 0) {
        void* mapped = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (mapped != MAP_FAILED) gFrames = static_cast<uint64_t*>(mapped);
    }
    close(file);
}

std::string threadName(const char* id) {
    char name[64] = {};
    const std::string path = std::string("/proc/self/task/") + id + "/comm";
    if (FILE* comm = fopen(path.c_str(), "r")) {
        if (!fgets(name, sizeof name, comm)) name[0] = '\0';
        fclose(comm);
    }
    name[strcspn(name, "\n")] = '\0';
    return name;
}

__attribute__((destructor)) void listTheThreadsLeft() {
    const char* path = getenv("VUMO_FRAME_COUNT");
    if (!path) return;
    FILE* out = fopen((std::string(path) + ".threads").c_str(), "w");
    if (!out) return;
    if (DIR* tasks = opendir("/proc/self/task")) {
        const std::string self = std::to_string(gettid());
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.' || self == entry->d_name) continue;
            fprintf(out, "%s %s\n", entry->d_name, threadName(entry->d_name).c_str());
        }
        closedir(tasks);
    }
    fclose(out);
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next) next(window);
    if (gFrames) __atomic_add_fetch(gFrames, 1, __ATOMIC_RELAXED);
}
