#pragma once

// What a pass reads, and how it may split the reading.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_stream.h"
#include "line_reader.h"
#include "table_frame.h"
#include "table_head.h"

// How a pass may split its input.
struct pass_plan {
    unsigned threads = 1;  // 1: the lines run on the calling thread, and no thread starts
    std::size_t chunk_size = std::size_t{256} << 10;  // a longer line makes a longer chunk
    std::size_t block_size = line_reader::default_block_size;  // the most one read asks for
    // How many threads may start before starting one fails, as under a process limit: a
    // seam for tests. The pass then goes on with those it has, or on the calling thread.
    unsigned startable_threads = UINT_MAX;
};

// The plan for an input of size bytes (0 when unknown, as for a pipe) whose rows each go
// through steps steps: one thread below a few MiB, otherwise one for each core this process
// may run on, at most 8 for one step and two more for each further one, up to 16.
pass_plan plan_for(std::uint64_t size, std::size_t steps = 1);

// Where a pass reads: its bytes, the input's name for diagnostics, its plan, and whether
// it may read past the table to tell if more lines follow (a regular file, or memory;
// never a pipe or a device, whose writer may keep it open).
struct pass_input {
    byte_source source;
    std::string_view path;
    pass_plan plan;
    bool may_look_ahead = true;
    table_frame frame{};
    header_hook on_header{};  // a command's reading of the header line, before the pass
};
