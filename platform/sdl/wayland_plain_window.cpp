#include "platform/sdl/wayland_plain_window.h"

#include <SDL_vulkan.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace {

// The part of Vulkan's VkExtensionProperties that SDL reads.
struct ExtensionProperties {
    char extensionName[256];
    uint32_t specVersion;
};

constexpr int kVkSuccess = 0;
constexpr int kVkIncomplete = 5;

// The instance extensions SDL asks for before it makes a Vulkan window on Wayland. No
// instance is ever made: the window's pixels go through wl_shm.
int EnumerateInstanceExtensions(const char* layer, uint32_t* count, ExtensionProperties* out) {
    static const char* const kNames[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};
    constexpr uint32_t kCount = 2;
    if (layer != nullptr) {
        *count = 0;
        return kVkSuccess;
    }
    if (out == nullptr) {
        *count = kCount;
        return kVkSuccess;
    }
    const uint32_t n = *count < kCount ? *count : kCount;
    for (uint32_t i = 0; i < n; ++i) {
        std::memset(&out[i], 0, sizeof out[i]);
        std::strncpy(out[i].extensionName, kNames[i], sizeof out[i].extensionName - 1);
        out[i].specVersion = 1;
    }
    *count = n;
    return n < kCount ? kVkIncomplete : kVkSuccess;
}

// True only while SDL takes the stand-in as its loader.
bool answeringSdl = false;

using GetProcAddr = void* (*)(void*, const char*);

// The system's Vulkan loader, for anyone else in the process; null where there is none.
GetProcAddr SystemLoader() {
    static const GetProcAddr loader = [] {
        void* library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return GetProcAddr{nullptr};
        return reinterpret_cast<GetProcAddr>(dlsym(library, "vkGetInstanceProcAddr"));
    }();
    return loader;
}

}  // namespace

// The stand-in loader's one entry point, exported from the program (the link adds it to
// the dynamic symbols) where SDL looks it up. Being the program's, the name comes first in
// every lookup of the process, so a library that uses Vulkan for real (a GL driver over
// Vulkan) is handed on to the system's loader; only SDL's question is answered here.
extern "C" __attribute__((visibility("default"))) void* vkGetInstanceProcAddr(void* instance,
                                                                              const char* name) {
    if (answeringSdl) {
        if (instance == nullptr && name != nullptr &&
            std::strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0) {
            return reinterpret_cast<void*>(&EnumerateInstanceExtensions);
        }
        return nullptr;
    }
    const GetProcAddr loader = SystemLoader();
    return loader != nullptr ? loader(instance, name) : nullptr;
}

namespace plat::sdl {

Uint32 PlainWindowFlags() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) return 0;
    // SDL takes the loader once for each start of its video; an empty name is the program
    // itself.
    if (SDL_Vulkan_GetVkGetInstanceProcAddr() == nullptr) {
        answeringSdl = true;
        const int failed = SDL_Vulkan_LoadLibrary("");
        answeringSdl = false;
        if (failed != 0) return 0;
    }
    return SDL_WINDOW_VULKAN;
}

}  // namespace plat::sdl
