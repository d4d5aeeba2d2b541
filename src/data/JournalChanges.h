#pragma once

struct sqlite3;

namespace journal {

// Registers the functions the journal's triggers build their rows with, on `handle`:
// - journal_row(name, value, ...): the JSON object of a whole row;
// - journal_changed(side, name, old, new, ...): the object of the columns whose old and new
//   values differ as stored (the case-blind collation does not hide a change of case), with
//   the old values for side 0 and the new for side 1;
// - journal_differs(old, new, ...): 1 when any pair differs as stored.
// A call per row keeps the triggers small: SQLite compiles every trigger of a table each time
// a statement on that table is prepared. Bytes, which JSON cannot hold, go in as their
// quote() text. Answers SQLite's result code.
int registerRowFunctions(sqlite3* handle);

} // namespace journal
