#pragma once

// Runs the one command that the argument vector names and gives the exit status.
// The only place where a failure becomes a message and a status.
int dispatch(int argc, const char* const* argv);
