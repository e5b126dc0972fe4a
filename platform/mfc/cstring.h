// The framework's dynamic string of narrow characters, always zero-terminated. Every
// operation that needs memory throws CMemoryException* when there is none, and leaves
// the string as it was. An empty string owns no memory.
#pragma once
#include <compare>
#include <win32/types.h>

class CString {
public:
    CString() noexcept;
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    CString(LPCSTR lpsz);  // null makes an empty string
    CString(LPCSTR lpch, int nLength);
    ~CString();

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCSTR lpsz);

    int GetLength() const { return m_nDataLength; }
    BOOL IsEmpty() const { return m_nDataLength == 0; }
    void Empty();
    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    operator LPCSTR() const { return m_pchData; }

    CString& operator+=(const CString& string);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(char ch);

    // Byte-wise comparisons; CompareNoCase folds the ASCII letters, as MakeUpper does.
    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    void MakeUpper();
    void MakeLower();

    // Counts and positions outside the string are clipped to it.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    // Index of the first occurrence at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR lpszSub, int nStart = 0) const;

    void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));

    // A writable buffer of at least nMinBufLength characters plus the terminator, with
    // the current text in it. ReleaseBuffer ends the writing: -1 takes the text up to
    // its terminator, any other length cuts the text there.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

    friend bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
    friend bool operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
    friend std::strong_ordering operator<=>(const CString& s1, const CString& s2) { return s1.Compare(s2) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <=> 0; }

private:
    void AssignCopy(LPCSTR lpch, int nLength);
    void Append(LPCSTR lpch, int nLength);
    // Makes room for nLength characters, keeping the text; throws before changing anything.
    void Reserve(int nLength);
    void Terminate(int nLength);
    void Release();

    char* m_pchData;
    int m_nDataLength;
    int m_nAllocLength;  // 0 while m_pchData is the shared empty text
};

CString operator+(const CString& string1, const CString& string2);
CString operator+(const CString& string, LPCSTR lpsz);
CString operator+(LPCSTR lpsz, const CString& string);
CString operator+(const CString& string, char ch);
