// The real sound layer's output playing to nowhere, for tests of the banks on real files.
#pragma once

#include <string>

// Sets the output up before the banks open it; its settings go into `dir`. Failures are gtest
// failures. Called by a test's set-up.
void OpenSilentOutput(const std::string &dir);

// Lets go of what the output needed, after the banks are released. Called by a test's tear-down.
void CloseSilentOutput();
