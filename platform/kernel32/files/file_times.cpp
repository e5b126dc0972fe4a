// File times: FILETIME counts 100 ns since 1601 (UTC); DOS date and time are local time
// of the machine's time zone (TZ) in two-second steps.
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

#include <chrono>

#include <win32/kernel.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"

namespace w95 {
namespace {

// The 369 years hold 89 leap days, so 134774 days of 86400 seconds.
constexpr int64_t kEpochDifference = 11644473600LL;  // seconds from 1601 to 1970
constexpr int64_t kTicksPerSecond = 10000000LL;

// The halves are joined unsigned, so that the shift cannot run into a sign bit; the signed result
// lets callers add negative offsets.
int64_t TicksOf(const FILETIME& fileTime) {
    return static_cast<int64_t>((static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
}

FILETIME FileTimeOfTicks(int64_t ticks) {
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFF);
    fileTime.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    return fileTime;
}

// Offset of local time from UTC at a UTC moment, in seconds.
int64_t LocalOffsetAt(time_t utc) {
    // The offset belongs to the moment asked about, not to the present, and includes daylight
    // saving: in a zone one hour east of UTC it can be 3600 in winter and 7200 in summer. East of
    // UTC is positive.
    struct tm local;
    localtime_r(&utc, &local);
    return local.tm_gmtoff;
}

}  // namespace

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    // Anything finer than 100 ns is cut off. Unix time 0 becomes 116444736000000000 ticks.
    return FileTimeOfTicks((seconds + kEpochDifference) * kTicksPerSecond + nanoseconds / 100);
}

void UnixFromFileTime(const FILETIME& fileTime, int64_t& seconds, int64_t& nanoseconds) {
    int64_t ticks = TicksOf(fileTime);
    // Dividing while the count still starts at 1601 keeps the remainder from going negative for
    // times between 1601 and 1970. Half a second before 1970 gives seconds -1 and nanoseconds
    // 500000000, the form a timespec needs.
    seconds = ticks / kTicksPerSecond - kEpochDifference;
    nanoseconds = (ticks % kTicksPerSecond) * 100;
}

}  // namespace w95

using namespace w95;

extern "C" BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                   LPFILETIME lpLastWriteTime) {
    auto file = HandleObject<FileObject>(hFile);
    struct stat st;
    // A handle that is no file and a failing fstat are both reported as an invalid handle.
    if (!file || fstat(file->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FILETIME written = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    // The host's stat has no creation time, so the last write time stands in for it, as in
    // GetFileInformationByHandle.
    if (lpCreationTime) *lpCreationTime = written;
    if (lpLastAccessTime) *lpLastAccessTime = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    if (lpLastWriteTime) *lpLastWriteTime = written;
    return TRUE;
}

// The creation time is accepted and ignored, as the host call below can set only access and
// modification times.
extern "C" BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime) {
    auto file = HandleObject<FileObject>(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    struct timespec times[2];
    // The order is fixed by futimens: access time first, then modification time.
    const FILETIME* given[2] = {lpLastAccessTime, lpLastWriteTime};
    for (int i = 0; i < 2; ++i) {
        if (!given[i]) {
            // UTIME_OMIT makes the host leave this time alone, which is what a null pointer asks
            // for; tv_sec is then ignored.
            times[i].tv_nsec = UTIME_OMIT;
            times[i].tv_sec = 0;
            continue;
        }
        int64_t seconds, nanoseconds;
        UnixFromFileTime(*given[i], seconds, nanoseconds);
        times[i].tv_sec = seconds;
        times[i].tv_nsec = nanoseconds;
    }
    if (futimens(file->fd, times) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
    if (!lpFileTime || !lpLocalFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The offset is added to the full tick count, so the fraction of a second survives; whole
    // seconds serve only to look the offset up.
    int64_t ticks = TicksOf(*lpFileTime);
    time_t utc = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference);
    *lpLocalFileTime = FileTimeOfTicks(ticks + LocalOffsetAt(utc) * kTicksPerSecond);
    return TRUE;
}

extern "C" BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
    if (!lpFileTime || !lpLocalFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t ticks = TicksOf(*lpLocalFileTime);
    // The local time is first read as if it were UTC, and the offset there leads close to the real
    // moment, where the final offset is looked up. Say a zone goes from +1 to +2 hours at 01:00
    // UTC: local 01:30 finds +2 at first, which leads to 23:30 the day before, where +1 holds, so
    // the answer is 00:30 UTC.
    time_t guess = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference);
    *lpFileTime = FileTimeOfTicks(ticks - LocalOffsetAt(guess - LocalOffsetAt(guess)) * kTicksPerSecond);
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
    if (!lpFileTime || !lpSystemTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t ticks = TicksOf(*lpFileTime);
    time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference);
    struct tm parts;
    // gmtime_r applies no time zone, so a FILETIME already shifted to local time comes out as
    // local fields. GetLocalTime depends on this.
    if (!gmtime_r(&seconds, &parts)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // struct tm counts years from 1900 and months from 0.
    lpSystemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(parts.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(parts.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(parts.tm_min);
    lpSystemTime->wSecond = static_cast<WORD>(parts.tm_sec);
    // The remainder is in 100 ns ticks, 10000 to the millisecond.
    lpSystemTime->wMilliseconds = static_cast<WORD>((ticks % kTicksPerSecond) / 10000);
    return TRUE;
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
    // The day of the week is not looked at, since the date alone fixes it.
    if (!lpSystemTime || !lpFileTime || lpSystemTime->wMonth < 1 || lpSystemTime->wMonth > 12 ||
        lpSystemTime->wDay < 1 || lpSystemTime->wDay > 31 || lpSystemTime->wHour > 23 || lpSystemTime->wMinute > 59 ||
        lpSystemTime->wSecond > 59 || lpSystemTime->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct tm parts = {};
    parts.tm_year = lpSystemTime->wYear - 1900;
    parts.tm_mon = lpSystemTime->wMonth - 1;
    parts.tm_mday = lpSystemTime->wDay;
    parts.tm_hour = lpSystemTime->wHour;
    parts.tm_min = lpSystemTime->wMinute;
    parts.tm_sec = lpSystemTime->wSecond;
    // timegm reads the fields as UTC; mktime would apply the machine's time zone.
    time_t seconds = timegm(&parts);
    *lpFileTime = FileTimeOfTicks((static_cast<int64_t>(seconds) + kEpochDifference) * kTicksPerSecond +
                                  lpSystemTime->wMilliseconds * 10000LL);
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToDosDateTime(const FILETIME* lpFileTime, LPWORD lpFatDate, LPWORD lpFatTime) {
    SYSTEMTIME parts;
    if (!lpFatDate || !lpFatTime || !FileTimeToSystemTime(lpFileTime, &parts)) return FALSE;
    // The year has seven bits counted from 1980, so 2107 is the last that fits. 1995-08-24 packs
    // to 15, 8 and 24, or 0x1F18, and 13:45:31 packs to 13, 45 and 15, or 0x6DAF. The odd second
    // is lost. No time zone is applied, so the caller passes local time.
    if (parts.wYear < 1980 || parts.wYear > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFatDate = static_cast<WORD>(((parts.wYear - 1980) << 9) | (parts.wMonth << 5) | parts.wDay);
    *lpFatTime = static_cast<WORD>((parts.wHour << 11) | (parts.wMinute << 5) | (parts.wSecond / 2));
    return TRUE;
}

extern "C" BOOL WINAPI DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, LPFILETIME lpFileTime) {
    SYSTEMTIME parts = {};
    // The fields are unpacked unchecked, because SystemTimeToFileTime refuses bad ones: a date of
    // 0 has month 0, and a seconds field of 30 becomes 60. The result is still local time.
    parts.wYear = static_cast<WORD>(1980 + (wFatDate >> 9));
    parts.wMonth = static_cast<WORD>((wFatDate >> 5) & 0x0F);
    parts.wDay = static_cast<WORD>(wFatDate & 0x1F);
    parts.wHour = static_cast<WORD>(wFatTime >> 11);
    parts.wMinute = static_cast<WORD>((wFatTime >> 5) & 0x3F);
    parts.wSecond = static_cast<WORD>((wFatTime & 0x1F) * 2);
    return SystemTimeToFileTime(&parts, lpFileTime);
}

extern "C" LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    // The whole 64-bit values are compared, since the low halves alone say nothing when the high
    // halves differ. Both pointers must be valid.
    int64_t a = TicksOf(*lpFileTime1), b = TicksOf(*lpFileTime2);
    return a < b ? -1 : a > b ? 1 : 0;
}

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    *lpSystemTimeAsFileTime = FileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, lpSystemTime);
}

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    // The shift to local time comes before the split into fields, so that a change of day, month
    // or year carries over.
    FileTimeToLocalFileTime(&now, &local);
    FileTimeToSystemTime(&local, lpSystemTime);
}

extern "C" DWORD WINAPI GetTickCount(void) {
    using namespace std::chrono;
    // The steady clock does not jump when the wall clock is set. The cast wraps after 2^32 ms,
    // about 49.7 days, so intervals have to be taken as unsigned differences.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
