// What tools/package/win64.sh gives players: one folder with the exe, its README and data, in a
// small zip; the exe without its debug information, which stays in the build tree beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tests/support/files.h"

namespace
{

constexpr long MAXZIPBYTES = 4L << 20; // a two-minute game's download

long Size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool Starts(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST(Win64Zip, HoldsOnlyTheGameAndItsDataAndIsSmall)
{
    const long bytes = Size(QZ_WINZIP);
    ASSERT_GT(bytes, 0) << QZ_WINZIP;
    EXPECT_LE(bytes, MAXZIPBYTES);

    // One name a line, as zipinfo -1 lists them.
    const std::string names = CommandOutput("zipinfo -1 '" QZ_WINZIP "'");
    int files = 0;
    size_t start = 0;
    for (size_t end; (end = names.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = names.substr(start, end - start);
        files++;
        EXPECT_TRUE(name == "quibberzap/" || name == "quibberzap/quibberzap.exe" ||
                    name == "quibberzap/README.txt" || Starts(name, "quibberzap/bmp/") ||
                    Starts(name, "quibberzap/sound/"))
            << name;
    }
    EXPECT_GT(files, 50);
}

TEST(Win64Zip, TheExeIsStrippedAndItsSymbolsStayBesideTheBuild)
{
    const std::string sections =
        CommandOutput("unzip -p '" QZ_WINZIP "' quibberzap/quibberzap.exe > '" QZ_WINBUILD
                      "/zipped.exe' && x86_64-w64-mingw32-objdump -h '" QZ_WINBUILD "/zipped.exe'");
    ASSERT_NE(sections.find(".text"), std::string::npos) << sections;
    EXPECT_EQ(sections.find(".debug_"), std::string::npos) << "debug information in the zip";
    EXPECT_NE(sections.find(".gnu_debuglink"), std::string::npos) << "no link to the symbols";

    const std::string symbols =
        CommandOutput("x86_64-w64-mingw32-objdump -h '" QZ_WINBUILD "/quibberzap.exe.debug'");
    EXPECT_NE(symbols.find(".debug_info"), std::string::npos) << "no symbols beside the exe";
    std::remove(QZ_WINBUILD "/zipped.exe");
}
