// The tests' main: every selected test case runs in a fresh process of its own, as under CTest.
// The game's state is plain globals that hold their initial values once per process, so a case
// run after another would start from what the other left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr const char *CHILDVAR = "QZ_ONE_TEST_CASE"; // set in the process that runs one case

// The cases that the arguments select, as the binary itself lists them with the same filter:
// "Suite." lines, each followed by its "  Case" lines, parameters after a "  #".
std::vector<std::string> SelectedCases()
{
    testing::GTEST_FLAG(list_tests) = true;
    testing::internal::CaptureStdout();
    const int listed = RUN_ALL_TESTS(); // lists only, runs nothing
    std::istringstream listing(testing::internal::GetCapturedStdout());
    testing::GTEST_FLAG(list_tests) = false;
    std::vector<std::string> cases;
    std::string suite, line;
    if (listed != 0) return cases;
    while (std::getline(listing, line)) {
        const std::string name = line.substr(0, line.find("  #"));
        if (name.empty()) continue;
        if (name[0] != ' ')
            suite = name;
        else
            cases.push_back(suite + name.substr(name.find_first_not_of(' ')));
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
    // The listing has used up this process's one run of the tests; even a single case runs in
    // a child.
    const std::vector<std::string> cases = SelectedCases();
    std::vector<std::string> failed;
    for (const std::string &name : cases)
        if (!RunAlone(args, name)) failed.push_back(name);
    std::printf("\n%zu test cases, each in a process of its own: %zu passed, %zu failed\n",
                cases.size(), cases.size() - failed.size(), failed.size());
    for (const std::string &name : failed)
        std::printf("  FAILED %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
