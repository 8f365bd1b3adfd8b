#include "server/store/LogVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

// SQLite writes each frame of the log in two calls, its 24-byte header and its page, so a commit
// of 60 pages makes 120 pwrite calls. Each covers part of a 4 KB page of the file, which the kernel
// zeroes and allocates first while the log grows: on the full account set that is most of a
// post's commit. This layer wraps the platform's VFS and gathers a log file's consecutive writes
// in a buffer of the connection's, written in a few large calls
// - within the write of a commit frame, so a failed write fails the commit as before and no
//   reader is ever shown frames that are not in the file;
// - before any other call on the log file (read, sync, size, truncate, close, file control) and
//   before a write elsewhere in it;
// - before each shared-memory lock or barrier of the connection's database file, so what a rolled
//   back transaction left in the buffer is in the file before another connection may write there.
// Nothing else changes: locks, shared memory and the database file pass straight through.

namespace store {
namespace {

constexpr int kFrameHeader = 24;
constexpr int kLogHeader = 32;
constexpr size_t kBufferBytes = 512 * 1024;
// The platform's write takes less than 128 KB at a time.
constexpr size_t kWriteBytes = 124 * 1024;

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

struct File {
    sqlite3_file base; // first: SQLite sees a File as its sqlite3_file
    sqlite3_file* real = nullptr;
    const char* name = nullptr; // a database's: the key its log finds it by
    File* log = nullptr;        // a database's log, while open
    File* db = nullptr;         // a log's database
    bool gathers = false;       // a log whose database was found
    std::unique_ptr<char[]> buf;
    sqlite3_int64 start = 0;
    size_t used = 0;
    sqlite3_int64 commitPage = -1; // where the page of a commit frame just announced goes
};

std::mutex g_mutex;
std::unordered_map<const char*, File*> g_databases; // by the name pointer SQLite opened them with

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int flush(File* f)
{
    if (!f->used)
        return SQLITE_OK;
    const size_t n = f->used;
    f->used = 0;
    for (size_t done = 0; done < n; done += kWriteBytes)
        if (const int rc = f->real->pMethods->xWrite(f->real, f->buf.get() + done, int(std::min(kWriteBytes, n - done)),
                                                     f->start + sqlite3_int64(done));
            rc != SQLITE_OK)
            return rc;
    return SQLITE_OK;
}

void flushLog(sqlite3_file* dbFile)
{
    // A failure here loses only frames no commit refers to; the commit's own write reported it.
    if (File* log = reinterpret_cast<File*>(dbFile)->log)
        (void)flush(log);
}

int xClose(sqlite3_file* pf)
{
    File* f = reinterpret_cast<File*>(pf);
    int rc = flush(f);
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (f->db && f->db->log == f)
            f->db->log = nullptr;
        if (f->log) {
            (void)flush(f->log);
            f->log->db = nullptr;
            f->log->gathers = false;
        }
        if (f->name) {
            const auto it = g_databases.find(f->name);
            if (it != g_databases.end() && it->second == f)
                g_databases.erase(it);
        }
    }
    const int closed = f->real->pMethods->xClose(f->real);
    f->buf.reset();
    f->~File();
    return rc != SQLITE_OK ? rc : closed;
}

int xRead(sqlite3_file* pf, void* out, int amt, sqlite3_int64 off)
{
    File* f = reinterpret_cast<File*>(pf);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xRead(f->real, out, amt, off);
}

bool isCommitHeader(const void* data, int amt)
{
    const auto* b = static_cast<const unsigned char*>(data);
    return amt == kFrameHeader && (b[4] | b[5] | b[6] | b[7]);
}

int xWrite(sqlite3_file* pf, const void* data, int amt, sqlite3_int64 off)
{
    File* f = reinterpret_cast<File*>(pf);
    if (!f->gathers)
        return f->real->pMethods->xWrite(f->real, data, amt, off);
    const bool continues = f->used && off == f->start + sqlite3_int64(f->used) && f->used + size_t(amt) <= kBufferBytes;
    if (!continues) {
        if (const int rc = flush(f); rc != SQLITE_OK)
            return rc;
        f->commitPage = -1;
        // A run starts with the header of a frame that does not commit. The rest (the log's own
        // header, a page written again in place, a checksum rewritten after the commit) is written
        // as it comes, so nothing a commit needs ever waits for a lock or a barrier.
        if (amt != kFrameHeader || off < kLogHeader || isCommitHeader(data, amt))
            return f->real->pMethods->xWrite(f->real, data, amt, off);
        if (!f->buf)
            f->buf.reset(new char[kBufferBytes]);
        f->start = off;
    }
    std::memcpy(f->buf.get() + f->used, data, size_t(amt));
    f->used += size_t(amt);
    if (off == f->commitPage) {
        f->commitPage = -1;
        return flush(f);
    }
    // A frame header with a database size is a commit's last frame; its page comes next.
    if (isCommitHeader(data, amt))
        f->commitPage = off + kFrameHeader;
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* pf, sqlite3_int64 size)
{
    File* f = reinterpret_cast<File*>(pf);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xTruncate(f->real, size);
}

int xSync(sqlite3_file* pf, int flags)
{
    File* f = reinterpret_cast<File*>(pf);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xSync(f->real, flags);
}

int xFileSize(sqlite3_file* pf, sqlite3_int64* size)
{
    File* f = reinterpret_cast<File*>(pf);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xFileSize(f->real, size);
}

int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }

int xFileControl(sqlite3_file* pf, int op, void* arg)
{
    File* f = reinterpret_cast<File*>(pf);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    flushLog(f);
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file* f)
{
    flushLog(f);
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}

int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }

int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), off, amt, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), off, p); }

const sqlite3_io_methods kMethods = {3,       xClose,          xRead,       xWrite,      xTruncate, xSync,
                                     xFileSize, xLock,         xUnlock,     xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics,
                                     xShmMap, xShmLock,        xShmBarrier, xShmUnmap,   xFetch,    xUnfetch};

// The platform's files of an older method version lack the calls above; they pass as they are.
const sqlite3_io_methods kMethodsV1 = {1,       xClose,          xRead,       xWrite,      xTruncate, xSync,
                                       xFileSize, xLock,         xUnlock,     xCheckReservedLock,
                                       xFileControl, xSectorSize, xDeviceCharacteristics,
                                       nullptr, nullptr,        nullptr,     nullptr,     nullptr,   nullptr};

constexpr size_t kHead = (sizeof(File) + 15) & ~size_t(15);

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* pf, int flags, int* outFlags)
{
    File* f = new (pf) File;
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(pf) + kHead);
    f->real->pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        f->~File();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    f->base.pMethods = f->real->pMethods->iVersion >= 3 ? &kMethods : &kMethodsV1;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        f->name = name;
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_databases[name] = f;
    } else if (name && (flags & SQLITE_OPEN_WAL)) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_databases.find(sqlite3_filename_database(name));
        // Without its database's locks to flush at, a log is written as it comes.
        if (it != g_databases.end() && !it->second->log) {
            f->db = it->second;
            it->second->log = f;
            f->gathers = true;
        }
    }
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

} // namespace

void installLogVfs()
{
    static const bool installed = [] {
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base || g_base->iVersion < 2)
            return false;
        g_vfs = *g_base;
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = int(kHead) + g_base->szOsFile;
        g_vfs.pNext = nullptr;
        g_vfs.zName = "ycb-log";
        g_vfs.pAppData = nullptr;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
    }();
    (void)installed;
}

} // namespace store
