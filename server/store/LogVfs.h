#pragma once

namespace store {

// Makes the log-gathering file layer (LogVfs.cpp) SQLite's default. Idempotent; call before
// the first connection opens.
void installLogVfs();

} // namespace store
