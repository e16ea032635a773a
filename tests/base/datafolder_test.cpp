// Finding the pictures and sounds: the working directory first, then the program's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/datafolder.h"

namespace fs = std::filesystem;

namespace
{

// Which data folders each of the two candidates holds, and where the game should end up.
enum Where { START, GAME };
struct Case {
    const char *name;
    const char *startdata; // data folders in the working directory it was started in
    const char *gamedata;  // data folders beside the program
    Where expected;        // the working directory afterwards
    bool found;            // what the call answers
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr Case cases[] = {
    {"StartedInItsFolder", "bmp sound", "bmp sound", START, true},
    {"StartedElsewhere", "", "bmp sound", GAME, true},
    {"WorkingDirectoryWinsOverTheProgramsFolder", "bmp sound", "", START, true},
    {"HalfADataSetIsNoDataSet", "bmp", "bmp sound", GAME, true},
    {"NeitherStaysWhereItIs", "", "sound", START, false},
};

// A scratch tree of folders, removed afterwards.
class Folders : public ::testing::Test
{
  protected:
    fs::path root;
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qzdata" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override
    {
        fs::current_path("/");
        fs::remove_all(root);
    }
    // A folder holding the named data folders (space-separated).
    fs::path Make(const std::string &name, const std::string &data)
    {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        for (size_t at = 0; at < data.size();) {
            const size_t end = std::min(data.find(' ', at), data.size());
            fs::create_directories(dir / data.substr(at, end - at));
            at = end + 1;
        }
        return fs::canonical(dir);
    }
};

class DataFolder : public Folders, public ::testing::WithParamInterface<Case>
{
};

} // namespace

TEST_P(DataFolder, LooksInTheWorkingDirectoryThenBesideTheProgram)
{
    const Case &c = GetParam();
    const fs::path start = Make("start here", c.startdata);
    // A name with spaces and a non-ASCII letter, as a player's own folders may have.
    const fs::path game = Make("Spiele f\xc3\xbcr mich/quibberzap", c.gamedata);
    fs::current_path(start);
    EXPECT_EQ(EnterDataFolderOf((game / "quibberzap.exe").u8string().c_str()), c.found);
    EXPECT_EQ(fs::current_path(), c.expected == START ? start : game);
}

TEST_F(Folders, AProgramNamedWithoutAFolderLeavesTheWorkingDirectory)
{
    const fs::path start = Make("start here", "");
    fs::current_path(start);
    EXPECT_FALSE(EnterDataFolderOf("quibberzap"));
    EXPECT_EQ(fs::current_path(), start);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolder, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });
