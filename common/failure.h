#pragma once

#include <string>

namespace kit {

// Thrown to end a run: run_tool() prints the message as it stands and returns the status.
struct Failure {
    std::string message;
    int status = 1;
};

}  // namespace kit
