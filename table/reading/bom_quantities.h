#pragma once

// "3001 --quantities OTHER,key,quantity": the rows counted for each value against the
// quantities a BOM gives it, a warning for each value whose count differs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error_record.h"
#include "joined_table.h"
#include "warning.h"

struct bom_quantities {
    std::string path;
    joined_table table;
    std::vector<double> quantity;  // per key of table: its record's quantity
};

// The most values a comparison names one by one; the rest are counted in one warning.
constexpr std::size_t most_quantity_warnings = 100;

// Reads "OTHER,key,quantity" (OTHER is what stands before the last two commas; a step's or
// a folder's path taken from folder): every quantity must be a number. 0, or -1 with err.
int read_bom_quantities(std::string_view option, std::string_view folder, bom_quantities& bom,
                        error_record& err);

// The counts "3001" wrote to counts_path ("value TAB count" lines) against the BOM's: a
// warning at the BOM for each value whose count differs, one counted in neither. 0, or -1
// with err when the counts cannot be read back.
int compare_quantities(const bom_quantities& bom, const std::string& counts_path,
                       warning_list& warnings, error_record& err);
