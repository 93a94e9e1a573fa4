// Loaded into the game by the end-to-end test (LD_PRELOAD): the compositor's registry reaches the
// game without its xdg-decoration manager, as on a desktop that draws no title bars for its
// clients, so that the game draws its own caption.
#include <dlfcn.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <map>

namespace {

struct Forward {
    const wl_registry_listener* listener;
    void* data;
};

std::map<wl_proxy*, Forward>& Registries() {
    static std::map<wl_proxy*, Forward> registries;
    return registries;
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        return;
    }
    const Forward& forward = Registries().at(static_cast<wl_proxy*>(data));
    forward.listener->global(forward.data, registry, name, interface, version);
}

void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name) {
    const Forward& forward = Registries().at(static_cast<wl_proxy*>(data));
    forward.listener->global_remove(forward.data, registry, name);
}

const wl_registry_listener kFilter = {.global = OnGlobal, .global_remove = OnGlobalRemove};

}  // namespace

extern "C" int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
    using AddListener = int (*)(wl_proxy*, void (**)(void), void*);
    static const auto next = reinterpret_cast<AddListener>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
    if (std::strcmp(wl_proxy_get_class(proxy), "wl_registry") != 0) {
        return next(proxy, implementation, data);
    }
    Registries()[proxy] = Forward{reinterpret_cast<const wl_registry_listener*>(implementation), data};
    return next(proxy, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kFilter)), proxy);
}
