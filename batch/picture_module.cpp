#include "batch/picture_module.h"

#include "platform/errors.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace nelin {
namespace {

constexpr char ModuleName[] = "nelin-batch-pictures.so";

// The folder of the running program, with a closing "/".
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "./";
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

std::unique_ptr<RunPictures> LoadRunPictures(int width, int height)
{
    const std::string folder = ProgramFolder();
    std::string reasons;
    for (const std::string& candidate : {folder + ModuleName, folder + NELIN_PICTURES_FROM_PROGRAM "/" + ModuleName}) {
        // Kept loaded to the end of the process: the pictures' objects and
        // Qt's own clean-up at exit run code of the module.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        auto* make = reinterpret_cast<MakeRunPicturesFunction*>(::dlsym(module, MakeRunPicturesSymbol));
        if (!make) throw Error(std::string("obrázky sa nedajú kresliť: ") + ::dlerror());
        return std::unique_ptr<RunPictures>(make(width, height));
    }
    throw Error("obrázky sa nedajú kresliť, modul " + std::string(ModuleName) + " chýba:" + reasons);
}

} // namespace nelin
