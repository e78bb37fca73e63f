#include "cli/qt_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "cities/cities.h"

namespace orvanto::cli {

namespace {

// The module beside libcities.so, in the folder the program's run path
// found that library in. A name without a folder would be looked up in the
// run path of whatever calls dlopen, and that is not always the program: a
// sanitizer's or a profiler's interceptor of dlopen has a run path of its own.
std::string QtModulePath() {
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&GetString), &library) != 0 && library.dli_fname) {
        const std::string path = library.dli_fname;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) return path.substr(0, slash + 1) + kQtModuleFile;
    }
    return kQtModuleFile;
}

}  // namespace

int RunInQtModule(const std::string& command, const Args& args) {
    // RTLD_NOW: a module that does not match the program fails here, not in
    // the middle of a command; RTLD_LOCAL: its symbols stay its own.
    void* module = dlopen(QtModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "orvanto-cli %s: cannot load the module %s this command needs: %s\n",
                     command.c_str(), kQtModuleFile, dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<QtModuleEntry>(dlsym(module, kQtModuleEntry));
    if (!entry) {
        std::fprintf(stderr, "orvanto-cli %s: the module %s has no entry %s\n", command.c_str(),
                     kQtModuleFile, kQtModuleEntry);
        return 1;
    }
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    // The module stays loaded: Qt's objects live until the process ends.
    return entry(command.c_str(), static_cast<int>(args.size()), argv.data());
}

int RunPrintCommand(const Args& args) { return RunInQtModule("print", args); }

int RunSntpCommand(const Args& args) { return RunInQtModule("sntp", args); }

int RunCalendarCommand(const Args& args) { return RunInQtModule("calendar", args); }

int RunSyncCommand(const Args& args) { return RunInQtModule("sync", args); }

}  // namespace orvanto::cli
