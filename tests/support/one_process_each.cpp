// The tests' main: every selected test case runs in a fresh process of its own, as under CTest.
// The game's state is plain globals that hold their initial values once per process, so a case
// run after another would start from what the other left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr const char *CHILDVAR = "QZ_ONE_TEST_CASE"; // set in the process that runs one case

// gtest's filter patterns: * for any run of characters, ? for any one.
bool Matches(const char *pattern, const char *name)
{
    if (!*pattern) return !*name;
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
    return *name && (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

// True when `name` matches one of the ':'-separated patterns.
bool MatchesAny(const std::string &patterns, const std::string &name)
{
    size_t from = 0;
    for (;;) {
        const size_t to = patterns.find(':', from);
        if (Matches(patterns.substr(from, to - from).c_str(), name.c_str())) return true;
        if (to == std::string::npos) return false;
        from = to + 1;
    }
}

// The full names of the cases that the filter selects, in the order the binary holds them.
std::vector<std::string> SelectedCases()
{
    const std::string filter = testing::GTEST_FLAG(filter);
    const size_t dash = filter.find('-');
    const std::string positive = dash == 0 ? "*" : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
    std::vector<std::string> cases;
    const testing::UnitTest &all = *testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); i++) {
        const testing::TestSuite &suite = *all.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); j++) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            if (MatchesAny(positive, name) &&
                !(dash != std::string::npos && !negative.empty() && MatchesAny(negative, name)))
                cases.push_back(name);
        }
    }
    return cases;
}

// Runs one case in a child process with the original arguments; true when it passed. A later
// --gtest_filter overrides an earlier one.
bool RunAlone(const std::vector<std::string> &args, const std::string &name)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(CHILDVAR, "1", 1);
        std::vector<std::string> own = args;
        own.push_back("--gtest_filter=" + name);
        std::vector<char *> argv;
        for (std::string &a : own)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv, argv + argc); // before gtest takes its flags out
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv(CHILDVAR) || testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const std::vector<std::string> cases = SelectedCases();
    if (cases.size() <= 1) return RUN_ALL_TESTS();

    std::vector<std::string> failed;
    for (const std::string &name : cases)
        if (!RunAlone(args, name)) failed.push_back(name);
    std::printf("\n%zu test cases, each in a process of its own: %zu passed, %zu failed\n",
                cases.size(), cases.size() - failed.size(), failed.size());
    for (const std::string &name : failed)
        std::printf("  FAILED %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
