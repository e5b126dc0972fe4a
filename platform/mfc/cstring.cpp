/*
 * Keeps each text in a buffer owned by one string and described by pointer, length and capacity;
 * capacity 0 means there is no buffer to write to or free. Copying assignments go through
 * AssignCopy and concatenations through Append; both get new room from Reserve and set length and
 * terminator together in Terminate. When either must grow, the new text is built in a temporary
 * string and then moved in, so a throw leaves the old text intact. Code that writes through
 * m_pchData must first make sure of a buffer.
 */
#include "mfc/cstring.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "mfc/afx_memory.h"
#include "mfc/cmemoryexception.h"

// Gives strings without a buffer a valid terminated text, so m_pchData is never null. It must stay
// zero.
static char s_chEmpty[1] = {0};

// Changes only the ASCII letters, whereas toupper would depend on the C locale.
static char FoldUpper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

static char FoldLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

static int Clip(int nValue, int nLow, int nHigh) {
    return nValue < nLow ? nLow : nValue > nHigh ? nHigh : nValue;
}

static int CheckedLength(size_t nLength) {
    // The longest text accepted is INT_MAX - 1 characters, the same limit as in Reserve.
    if (nLength >= static_cast<size_t>(INT_MAX)) AfxThrowMemoryException();
    return static_cast<int>(nLength);
}

CString::CString() noexcept : m_pchData(s_chEmpty), m_nDataLength(0), m_nAllocLength(0) {
}

// The empty constructor runs first because AssignCopy reads m_nAllocLength and may call Release.
CString::CString(const CString& stringSrc) : CString() {
    AssignCopy(stringSrc.m_pchData, stringSrc.m_nDataLength);
}

// The swaps hand stringSrc the empty state set up here, so its destructor has nothing to free.
CString::CString(CString&& stringSrc) noexcept : CString() {
    std::swap(m_pchData, stringSrc.m_pchData);
    std::swap(m_nDataLength, stringSrc.m_nDataLength);
    std::swap(m_nAllocLength, stringSrc.m_nAllocLength);
}

CString::CString(LPCSTR lpsz) : CString() {
    if (lpsz) AssignCopy(lpsz, CheckedLength(std::strlen(lpsz)));
}

CString::CString(LPCSTR lpch, int nLength) : CString() {
    // A negative length counts as 0, and lpch is then not read.
    AssignCopy(lpch, nLength > 0 ? nLength : 0);
}

CString::~CString() {
    Release();
}

CString& CString::operator=(const CString& stringSrc) {
    if (this != &stringSrc) AssignCopy(stringSrc.m_pchData, stringSrc.m_nDataLength);
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept {
    // Without this test, moving a string onto itself would release its own text.
    if (this != &stringSrc) {
        Release();
        std::swap(m_pchData, stringSrc.m_pchData);
        std::swap(m_nDataLength, stringSrc.m_nDataLength);
        std::swap(m_nAllocLength, stringSrc.m_nAllocLength);
    }
    return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
    // Null gets length 0, which makes AssignCopy empty the string without reading the pointer.
    AssignCopy(lpsz, lpsz ? CheckedLength(std::strlen(lpsz)) : 0);
    return *this;
}

void CString::Empty() {
    Release();
}

CString& CString::operator+=(const CString& string) {
    Append(string.m_pchData, string.m_nDataLength);
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
    if (lpsz) Append(lpsz, CheckedLength(std::strlen(lpsz)));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

int CString::Compare(LPCSTR lpsz) const {
    // strcmp stops at the first zero character, so text after an embedded one does not count.
    return std::strcmp(m_pchData, lpsz ? lpsz : "");
}

// Folding to upper case also decides the order against punctuation: "_" (95) sorts after "a",
// which is compared as "A" (65).
int CString::CompareNoCase(LPCSTR lpsz) const {
    const char* p1 = m_pchData;
    const char* p2 = lpsz ? lpsz : "";
    for (;; ++p1, ++p2) {
        int c1 = static_cast<unsigned char>(FoldUpper(*p1));
        int c2 = static_cast<unsigned char>(FoldUpper(*p2));
        if (c1 != c2 || c1 == 0) return c1 - c2;
    }
}

void CString::MakeUpper() {
    // Bounded by the length, so an empty string's shared text is never written.
    for (int i = 0; i < m_nDataLength; ++i) m_pchData[i] = FoldUpper(m_pchData[i]);
}

void CString::MakeLower() {
    for (int i = 0; i < m_nDataLength; ++i) m_pchData[i] = FoldLower(m_pchData[i]);
}

CString CString::Left(int nCount) const {
    return CString(m_pchData, Clip(nCount, 0, m_nDataLength));
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, m_nDataLength);
}

// The start is clipped first, then the count to what remains: on "hello", Mid(3, 10) starts at 3
// and takes 2 characters, "lo".
CString CString::Mid(int nFirst, int nCount) const {
    int nStart = Clip(nFirst, 0, m_nDataLength);
    return CString(m_pchData + nStart, Clip(nCount, 0, m_nDataLength - nStart));
}

CString CString::Right(int nCount) const {
    int n = Clip(nCount, 0, m_nDataLength);
    return CString(m_pchData + m_nDataLength - n, n);
}

int CString::Find(char ch, int nStart) const {
    // A start at the very end is refused here but allowed for substrings, where an empty lpszSub
    // is found at that place.
    if (nStart < 0 || nStart >= m_nDataLength) return -1;
    const void* pFound = std::memchr(m_pchData + nStart, ch, static_cast<size_t>(m_nDataLength - nStart));
    return pFound ? static_cast<int>(static_cast<const char*>(pFound) - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
    if (!lpszSub || nStart < 0 || nStart > m_nDataLength) return -1;
    const char* pFound = std::strstr(m_pchData + nStart, lpszSub);
    return pFound ? static_cast<int>(pFound - m_pchData) : -1;
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    va_list measure;
    va_copy(measure, args);
    // The first pass only measures. It uses a copy of the arguments because vsnprintf consumes the
    // list it is given.
    int nLength = std::vsnprintf(nullptr, 0, lpszFormat, measure);
    va_end(measure);
    // Formatted into a fresh string, because an argument may be this string's own text.
    CString result;
    try {
        // A length of 0, or a negative one from a failed vsnprintf, leaves the result empty.
        if (nLength > 0) {
            result.Reserve(nLength);
            std::vsnprintf(result.m_pchData, static_cast<size_t>(nLength) + 1, lpszFormat, args);
            result.Terminate(nLength);
        }
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    *this = std::move(result);
}

// Taking the larger length keeps a small or negative request from reaching Reserve, which gives
// even an empty string its own buffer.
LPSTR CString::GetBuffer(int nMinBufLength) {
    Reserve(nMinBufLength > m_nDataLength ? nMinBufLength : m_nDataLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (m_nAllocLength == 0) return;
    // The search is bounded by the capacity, so a buffer filled without a terminator is cut there;
    // Reserve's extra byte holds the zero.
    if (nNewLength < 0) nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(m_nAllocLength)));
    Terminate(Clip(nNewLength, 0, m_nAllocLength));
}

void CString::AssignCopy(LPCSTR lpch, int nLength) {
    if (nLength == 0) {
        Empty();
        return;
    }
    if (nLength > m_nAllocLength) {
        // Filled before the old buffer goes, since the source may lie inside it.
        CString copy;
        copy.Reserve(nLength);
        std::memcpy(copy.m_pchData, lpch, static_cast<size_t>(nLength));
        copy.Terminate(nLength);
        *this = std::move(copy);
        return;
    }
    // The source may overlap the target, as when a string is assigned its own tail, so memcpy
    // would not do.
    std::memmove(m_pchData, lpch, static_cast<size_t>(nLength));
    Terminate(nLength);
}

// With capacity 10 and length 8, appending 5 characters needs 13 and allocates 20; appending 3 to
// an empty string allocates just 3.
void CString::Append(LPCSTR lpch, int nLength) {
    if (nLength == 0) return;
    // Tested by subtraction, because the sum itself could overflow.
    if (nLength > INT_MAX - 1 - m_nDataLength) AfxThrowMemoryException();
    int nNewLength = m_nDataLength + nLength;
    if (nNewLength <= m_nAllocLength) {
        std::memmove(m_pchData + m_nDataLength, lpch, static_cast<size_t>(nLength));
        Terminate(nNewLength);
        return;
    }
    // Doubling keeps a run of appends linear. The appended text may lie inside this
    // string, so it is copied before the old buffer goes.
    int nAlloc = m_nAllocLength < INT_MAX / 2 && 2 * m_nAllocLength > nNewLength ? 2 * m_nAllocLength : nNewLength;
    CString grown;
    grown.Reserve(nAlloc);
    std::memcpy(grown.m_pchData, m_pchData, static_cast<size_t>(m_nDataLength));
    std::memcpy(grown.m_pchData + m_nDataLength, lpch, static_cast<size_t>(nLength));
    grown.Terminate(nNewLength);
    *this = std::move(grown);
}

void CString::Reserve(int nLength) {
    // A string without a buffer goes on even for length 0 and gets one place, so callers may write
    // to the result.
    if (m_nAllocLength > 0 && nLength <= m_nAllocLength) return;
    if (nLength < 0 || nLength >= INT_MAX) AfxThrowMemoryException();
    int nAlloc = nLength > 0 ? nLength : 1;
    char* pchNew = static_cast<char*>(AfxAllocMemory(static_cast<size_t>(nAlloc) + 1));
    // Copies the terminator too; the old buffer is freed only after this.
    std::memcpy(pchNew, m_pchData, static_cast<size_t>(m_nDataLength) + 1);
    if (m_nAllocLength > 0) AfxFreeMemory(m_pchData);
    m_pchData = pchNew;
    m_nAllocLength = nAlloc;
}

// Needs an owned buffer with nLength no greater than its capacity.
void CString::Terminate(int nLength) {
    m_nDataLength = nLength;
    m_pchData[nLength] = 0;
}

void CString::Release() {
    if (m_nAllocLength > 0) AfxFreeMemory(m_pchData);
    m_pchData = s_chEmpty;
    m_nDataLength = 0;
    m_nAllocLength = 0;
}

// These operators copy the left side and append to the copy; a null C string on either side adds
// nothing.
CString operator+(const CString& string1, const CString& string2) {
    CString result(string1);
    result += string2;
    return result;
}

CString operator+(const CString& string, LPCSTR lpsz) {
    CString result(string);
    result += lpsz;
    return result;
}

CString operator+(LPCSTR lpsz, const CString& string) {
    CString result(lpsz);
    result += string;
    return result;
}

CString operator+(const CString& string, char ch) {
    CString result(string);
    result += ch;
    return result;
}
