#pragma once

namespace dovede::devserver {

// A VFS over SQLite's default one that gathers each connection's writes to its
// write-ahead log (`WalWriteBuffer`), so a commit's frames go out in one write rather than
// two per page. Everything else is the default VFS's own doing. The log's held bytes are
// written before the log is synced, read, truncated, measured or closed, and also before
// its database file's shared-memory barrier (the step that publishes a commit to other
// connections) and before any of its shared-memory locks is let go (the end of a write
// transaction, committed or rolled back), so other connections of the process or of other
// processes find in the file every byte this one wrote before them.
//
// A commit is acknowledged only after the log's sync (synchronous=FULL), which fails when
// the gathered write fails: nothing acknowledged is ever held only in memory.
namespace GatheredWalVfs {

// The VFS's name for `sqlite3_open_v2`; it is registered on the first call (not as the
// default). Null when SQLite could not register it: the caller then opens with the
// default VFS.
const char* name();

}  // namespace GatheredWalVfs

}  // namespace dovede::devserver
