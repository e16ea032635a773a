// Finding the game's pictures and sounds when it is started from another working directory,
// as from a shortcut that names no folder to start in.
#include "base/datafolder.h"

#include <allegro.h>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

constexpr const char *datafolders[] = {"bmp", "sound"}; // what the loaders read
constexpr int EXEPATHSIZE = 4096;                       // bytes for the program's own path

bool HasData(const fs::path &dir)
{
    for (const char *name : datafolders) {
        std::error_code err;
        if (!fs::is_directory(dir / name, err)) return false;
    }
    return true;
}

} // namespace

bool EnterDataFolderOf(const char *exepath)
{
    if (HasData(".")) return true;
    // Paths arrive as UTF-8 on every system; u8path keeps a non-ASCII folder name intact on
    // Windows, where a plain narrow path would be read in the local code page.
    const fs::path folder = fs::u8path(exepath).parent_path();
    if (folder.empty() || !HasData(folder)) return false;
    std::error_code err;
    fs::current_path(folder, err);
    return !err;
}

bool EnterDataFolder()
{
    char exepath[EXEPATHSIZE];
    get_executable_name(exepath, sizeof exepath);
    return EnterDataFolderOf(exepath);
}
