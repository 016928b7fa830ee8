#pragma once

// The program's exit statuses.
enum exit_status {
    exit_success = 0,         // the job was done
    exit_failure = 1,         // the job was not done; a diagnostic says why
    exit_command_error = -1,  // wrong argument count; all bits set as a process exit code
};
