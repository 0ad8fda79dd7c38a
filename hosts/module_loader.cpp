// Loading a module of the project's test host: build/host/<name>.so, opened
// with dlopen; its MX operations resolve to the array store linked into the
// test executable.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "hosts/test_host.hpp"

#ifndef TEST_MODULE_DIR
#error "TEST_MODULE_DIR must name the folder of the test modules"
#endif

namespace test_host {

mex_entry load_module(const std::string& name) {
    const std::string path = std::string(TEST_MODULE_DIR) + "/" + name + ".so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
    void* entry = dlsym(module, "MEXFUNCTION");
    if (!entry) throw std::runtime_error("no MEXFUNCTION in " + path);
    return reinterpret_cast<mex_entry>(entry);
}

}  // namespace test_host
