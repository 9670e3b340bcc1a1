// The search over all tables the program knows: the built-in tables of every
// language and the tables chosen this session, each file once. The table the
// table window shows is searched with its unsaved edits, a held table as it is
// held, any other as its file holds it. A replacement gives each table it
// changes one step: on the table window's document, or on a document held in
// memory until the player saves it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "table/table_document.h"

struct SearchedTable {
    std::string path;
    table::TableDocument* document = nullptr;             // the table window's, a held one or own
    std::unique_ptr<table::TableDocument> own = nullptr;  // read for the search alone
    platform::FileVersion version;                        // of own's file as it was read
};

// A cell holding the text, in a table of the search.
struct SearchResult {
    int table = 0;
    table::Cell cell{0, 0};
};

struct TableSearch {
    std::vector<SearchedTable> tables;
    // A line for each table that could not be read: its path and the reason.
    std::vector<std::string> unreadable;
    std::vector<SearchResult> results;
};

// The table files to search, in order: the built-in tables, then those chosen
// this session; each file that exists, once.
std::vector<std::string> SearchablePaths();

// Finds the tables to search and reads each that is not in memory already.
void GatherTables(TableSearch& search);

// Every cell of the tables that holds needle, table by table, row by row, as
// find matches: ASCII letters without regard to case, other characters exactly.
void FindInTables(TableSearch& search, std::string_view needle);

// Why a replacement changed nothing.
enum class Refusal { None, FieldBreak, Unencodable };
struct ReplaceOutcome {
    Refusal refusal = Refusal::None;
    std::string refusingTable;  // Unencodable: the path of a table that cannot hold it
    int cells = 0;
    int tables = 0;
};

// Replaces needle by replacement in every cell of the tables that holds it,
// one step for each table it changes. A replacement holding ";" or a line
// break, or one that a table to change cannot hold in its encoding, is
// refused whole, before any table changes.
ReplaceOutcome ReplaceInTables(TableSearch& search, std::string_view needle,
                               std::string_view replacement);

// The path as the search names it: inside the game's folder from there on
// ("data\genres1.txt"), else as the system writes it.
std::string TableName(const std::string& path);
