// An LD_PRELOAD library that makes file calls on one directory fail at random, for fault runs
// of the programs (tests/faults/fault_runs.sh). Only calls on files under RIMEHOLT_FAULT_DIR are
// touched; each fails with probability RIMEHOLT_FAULT_READ (open for reading, read: EIO,
// EACCES or a read cut short) or RIMEHOLT_FAULT_WRITE (write, fsync, rename: ENOSPC or EIO).
// RIMEHOLT_FAULT_SEED seeds the choice; at exit the counts of injected faults are appended to
// the file RIMEHOLT_FAULT_LOG as "read N write M".
//   cc -shared -fPIC -O2 -o fault_shim.so tests/faults/fault_shim.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static const char* dir;
static size_t dirLength;
static double readChance, writeChance;
static unsigned long long state = 88172645463325252ull;
static long readFaults, writeFaults;

static double Chance(const char* name) {
  const char* text = getenv(name);
  return text ? atof(text) : 0;
}

__attribute__((constructor)) static void Start(void) {
  dir = getenv("RIMEHOLT_FAULT_DIR");
  dirLength = dir ? strlen(dir) : 0;
  readChance = Chance("RIMEHOLT_FAULT_READ");
  writeChance = Chance("RIMEHOLT_FAULT_WRITE");
  const char* seed = getenv("RIMEHOLT_FAULT_SEED");
  if (seed) state ^= strtoull(seed, NULL, 10) * 2654435761ull;
}

__attribute__((destructor)) static void End(void) {
  const char* log = getenv("RIMEHOLT_FAULT_LOG");
  if (!log) return;
  FILE* out = fopen(log, "a");
  if (!out) return;
  fprintf(out, "read %ld write %ld\n", readFaults, writeFaults);
  fclose(out);
}

static double Roll(void) {  // xorshift64
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return (double)(state >> 11) / 9007199254740992.0;
}

static int Under(const char* path) {
  if (!dirLength || !path) return 0;
  char full[PATH_MAX];
  const char* p = path;
  if (path[0] != '/') {
    if (!getcwd(full, sizeof full)) return 0;
    size_t n = strlen(full);
    snprintf(full + n, sizeof full - n, "/%s", path);
    p = full;
  }
  return strncmp(p, dir, dirLength) == 0;
}

static int FdUnder(int fd) {
  if (!dirLength || fd < 0) return 0;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  return strncmp(path, dir, dirLength) == 0;
}

// The next definition of `name` (the C library's), looked up on first use.
#define REAL(name)                          \
  static __typeof__(name)* real_##name;     \
  if (!real_##name) real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

static int OpenFault(const char* path, int flags) {
  if ((flags & O_ACCMODE) != O_RDONLY || !Under(path) || Roll() >= readChance) return 0;
  ++readFaults;
  return Roll() < 0.5 ? EIO : EACCES;
}

int open(const char* path, int flags, ...) {
  REAL(open);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  int fault = OpenFault(path, flags);
  if (fault) {
    errno = fault;
    return -1;
  }
  return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  REAL(open64);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  int fault = OpenFault(path, flags);
  if (fault) {
    errno = fault;
    return -1;
  }
  return real_open64(path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  REAL(read);
  if (count > 1 && FdUnder(fd) && Roll() < readChance) {
    ++readFaults;
    if (Roll() < 0.5) {
      errno = EIO;
      return -1;
    }
    // Cut short: half of what was asked, then the end of the file as far as the reader can tell.
    ssize_t n = real_read(fd, buffer, count / 2);
    if (n > 0) lseek(fd, 0, SEEK_END);
    return n;
  }
  return real_read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  REAL(write);
  if (writeChance > 0 && FdUnder(fd) && Roll() < writeChance) {
    ++writeFaults;
    errno = Roll() < 0.5 ? ENOSPC : EIO;
    return -1;
  }
  return real_write(fd, buffer, count);
}

int fsync(int fd) {
  REAL(fsync);
  if (writeChance > 0 && FdUnder(fd) && Roll() < writeChance) {
    ++writeFaults;
    errno = EIO;
    return -1;
  }
  return real_fsync(fd);
}

int rename(const char* from, const char* to) {
  REAL(rename);
  if (writeChance > 0 && Under(to) && Roll() < writeChance) {
    ++writeFaults;
    errno = EIO;
    return -1;
  }
  return real_rename(from, to);
}
