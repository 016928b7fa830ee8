#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "byte_buffer.h"
#include "byte_stream.h"
#include "error_record.h"
#include "line_reader.h"

// Cuts a source into chunks of whole lines. The last ends where the input does (its end
// or its first Ctrl-Z) or with the empty line that ends the table: what follows that is
// then looked at, as the one-thread pass looks, and nothing more is read.
class chunk_reader {
public:
    chunk_reader(byte_source source, std::size_t chunk_size, std::size_t block_size,
                 bool may_look_ahead);
    // The next chunk into chunk; 0 (an empty chunk at the end), or -1 on a read error.
    // Throws std::bad_alloc when a line does not fit, after relief (below) has been asked.
    int next(byte_buffer& chunk, error_record& err, std::string_view path);
    // Called once where the chunk cannot grow: frees what else is held (true), so that
    // growing is tried again, or gives false.
    void set_relief(bool (*relieve)(void*), void* context)
    {
        relieve_ = relieve;
        relief_context_ = context;
    }
    // Once a chunk ended with the table's empty line: what follows it.
    bool table_ended() const { return table_ended_; }
    after_end after_table() const { return after_table_; }
    // Once the input ended at a Ctrl-Z before data (not line ends): where it stood.
    bool ctrl_z_before_data() const { return ctrl_z_before_data_; }
    bool ctrl_z_at_line_start() const { return at_line_start_; }

private:
    void look_past_table(const char* rest, std::size_t size);
    void reserve(byte_buffer& chunk, std::size_t needed);

    bool (*relieve_)(void*) = nullptr;
    void* relief_context_ = nullptr;
    byte_source source_;
    std::size_t chunk_size_;
    std::size_t block_size_;
    bool may_look_ahead_;
    std::string carry_;  // the start of a line that the last read cut
    bool at_end_ = false;
    bool at_line_start_ = true;  // the next byte read starts a line
    bool in_nul_tail_ = false;   // the next byte read is in a NUL's tail
    bool table_ended_ = false;
    after_end after_table_ = after_end::nothing;
    bool ctrl_z_before_data_ = false;
};
