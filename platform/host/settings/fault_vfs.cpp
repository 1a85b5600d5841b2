// A pass-through VFS over SQLite's default one. Only xWrite and xSync do
// anything of their own: they take the armed disk fault, if any, and fail as
// the disk would. Everything else is handed to the wrapped layer with its own
// objects, never ours, since its functions may read their VFS's private data.
#include "platform/host/settings/fault_vfs.h"

#include <sqlite3.h>

#include <cerrno>

#include "platform/system/local_disk.h"

namespace platform::host {
namespace {

using platform::system::DiskStep;
using platform::system::TakeDiskFault;

constexpr const char* kName = "tarnwick-disk";

// The wrapped layer's file lives right behind ours, in the one allocation
// SQLite makes of szOsFile bytes.
struct ShimFile {
  // Must stay the first member: SQLite holds only a sqlite3_file pointer, and Real() casts it back
  // to the ShimFile that starts at the same address.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }
sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// ENOSPC becomes SQLITE_FULL, the code for a full disk; another errno such as EIO becomes the
// caller's own code for the failed step.
int FaultCode(int errnoValue, int otherwise) { return errnoValue == ENOSPC ? SQLITE_FULL : otherwise; }

// Closes the wrapped file only; the memory of both belongs to SQLite, so nothing is freed here.
int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // A non-zero errno ends the call before the wrapped write, so none of these bytes reach the
  // file.
  if (const int injected = TakeDiskFault(DiskStep::kWrite)) return FaultCode(injected, SQLITE_IOERR_WRITE);
  return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  // The wrapped sync is skipped as well, so earlier writes stay without the flush SQLite asked
  // for.
  if (const int injected = TakeDiskFault(DiskStep::kSync)) return FaultCode(injected, SQLITE_IOERR_FSYNC);
  return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
// The wrapped layer's answer goes back unchanged, SQLITE_NOTFOUND included, by which SQLite learns
// that an operation is not supported.
int FileControl(sqlite3_file* file, int op, void* arg) {
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// Version 2: the WAL index in shared memory.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
// Version 3: memory-mapped reads.
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
  return Real(file)->pMethods->xUnfetch(Real(file), offset, pointer);
}

// SQLite asks a file's methods for what their version promises, so a file
// gets the table of its wrapped file's version.
constexpr sqlite3_io_methods MethodsOfVersion(int version) {
  // The entries are positional and must follow the member order of sqlite3_io_methods. The later
  // ones are filled in for versions 1 and 2 too; SQLite goes by the version number before it uses
  // them.
  return {version,
          Close,
          Read,
          Write,
          Truncate,
          Sync,
          FileSize,
          Lock,
          Unlock,
          CheckReservedLock,
          FileControl,
          SectorSize,
          DeviceCharacteristics,
          ShmMap,
          ShmLock,
          ShmBarrier,
          ShmUnmap,
          Fetch,
          Unfetch};
}
// Entry i serves version i + 1. The tables have static storage, so the pointer Open stores stays
// good for a file's whole life.
constexpr sqlite3_io_methods kMethods[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

const sqlite3_io_methods* MethodsFor(const sqlite3_io_methods* real) {
  if (real == nullptr) return nullptr;
  // Clamped to the versions tabled here: 4 becomes 3 and picks kMethods[2], 0 becomes 1 and picks
  // kMethods[0].
  const int version = real->iVersion < 1 ? 1 : (real->iVersion > 3 ? 3 : real->iVersion);
  return &kMethods[version - 1];
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // shim + 1 is the first byte after our own part, which is why Register adds sizeof(ShimFile) to
  // the wrapped size.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Cleared first so that an open that fails before setting it is seen as null by MethodsFor, not
  // as leftover bytes.
  shim->real->pMethods = nullptr;
  const int rc = Real(vfs)->xOpen(Real(vfs), name, shim->real, flags, outFlags);
  // SQLite closes a file whose methods are set, also after a failed open.
  shim->base.pMethods = MethodsFor(shim->real->pMethods);
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return Real(vfs)->xDelete(Real(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Real(vfs)->xDlOpen(Real(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Real(vfs)->xDlError(Real(vfs), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Real(vfs)->xDlClose(Real(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return Real(vfs)->xRandomness(Real(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Real(vfs)->xSleep(Real(vfs), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Real(vfs)->xCurrentTime(Real(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Real(vfs)->xGetLastError(Real(vfs), size, out);
}
// SQLite calls this only when the shim's version is 2 or more, which Register grants only if the
// wrapped layer has it.
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
  return Real(vfs)->xSetSystemCall(Real(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
  return Real(vfs)->xGetSystemCall(Real(vfs), name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
  return Real(vfs)->xNextSystemCall(Real(vfs), name);
}

sqlite3_vfs* Register() {
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  if (real == nullptr) return nullptr;
  // Static because SQLite keeps the pointer and links the object into its list of layers; it must
  // never go out of scope.
  static sqlite3_vfs shim{};
  // The optional functions exist only as far as the wrapped layer's version.
  shim.iVersion = real->iVersion < 3 ? real->iVersion : 3;
  // Room for both parts in one block: with a ShimFile of 16 bytes and a wrapped size of 120,
  // SQLite allocates 136.
  shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
  // SQLite sizes its path buffers by this, and FullPathname hands them on to the wrapped layer, so
  // the limits must agree.
  shim.mxPathname = real->mxPathname;
  shim.zName = kName;
  shim.pAppData = real;
  shim.xOpen = Open;
  shim.xDelete = Delete;
  shim.xAccess = Access;
  shim.xFullPathname = FullPathname;
  shim.xDlOpen = DlOpen;
  shim.xDlError = DlError;
  shim.xDlSym = DlSym;
  shim.xDlClose = DlClose;
  shim.xRandomness = Randomness;
  shim.xSleep = Sleep;
  shim.xCurrentTime = CurrentTime;
  shim.xGetLastError = GetLastError;
  shim.xCurrentTimeInt64 = CurrentTimeInt64;
  shim.xSetSystemCall = SetSystemCall;
  shim.xGetSystemCall = GetSystemCall;
  shim.xNextSystemCall = NextSystemCall;
  // The 0 leaves the default layer as it is, so only connections that ask for this name pass
  // through here.
  return sqlite3_vfs_register(&shim, 0) == SQLITE_OK ? &shim : nullptr;
}

}  // namespace

const char* FaultVfsName() {
  // The static runs Register once, even when several threads make the first call together; a null
  // result is kept too and not tried again.
  static const sqlite3_vfs* const registered = Register();
  return registered != nullptr ? registered->zName : nullptr;
}

}  // namespace platform::host
