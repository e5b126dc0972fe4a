// Construction, accessors, the state of the live file, admin mode and the dump.
#include "snapshot_component.h"

#include <cstring>
#include <string>

#include <win32/win32.h>

#include "MwCore32.h"
#include "admin_mode.h"

// A new component counts as binary, with no backup location and a live file marked as missing,
// until a subclass, the setters or a stored record say otherwise.
CSnapshotComponent::CSnapshotComponent(LPCSTR lpszDataDirectory, int bStartOfGroup)
    : m_uFileType(COMP_FILE_BINARY),
      m_dwErrorCode(COMP_SUCCESS),
      m_szDataDirectory(),
      m_bStartOfGroup(bStartOfGroup),
      m_dwObjectID(0),
      m_wObjectType(0),
      m_szDescription(),
      m_szFileName(),
      m_szBackupLocation(),
      m_wDate(0),
      m_wTime(0),
      m_dwSize(0),
      m_byFileExist(0),
      m_dwReservedData(0) {
    lstrcpynA(m_szDataDirectory, lpszDataDirectory, sizeof m_szDataDirectory);
}

CSnapshotComponent::~CSnapshotComponent() = default;

WORD CSnapshotComponent::TypeOfObject() {
    return COMP_RESTORES_ITSELF;
}

// By default a restore needs no restart; a subclass whose restore does need one overrides this.
int CSnapshotComponent::WillYouRebootAfterRestore() {
    return 0;
}

// The result is terminated and cut to wSize - 1 characters; a null buffer or a size of 0 is
// ignored.
static void CopyField(LPSTR lpszBuffer, WORD wSize, LPCSTR lpszField) {
    if (lpszBuffer && wSize > 0) lstrcpynA(lpszBuffer, lpszField, wSize);
}

void CSnapshotComponent::GetDescription(LPSTR lpszBuffer, WORD wSize) const {
    CopyField(lpszBuffer, wSize, m_szDescription);
}

// Keeps at most 30 characters. The bound also protects against a source without a terminator, as
// records read from disk may have.
void CSnapshotComponent::SetDescription(LPCSTR lpszDescription) {
    lstrcpynA(m_szDescription, lpszDescription, sizeof m_szDescription);
}

void CSnapshotComponent::GetFileName(LPSTR lpszBuffer, WORD wSize) const {
    CopyField(lpszBuffer, wSize, m_szFileName);
}

void CSnapshotComponent::SetFileName(LPCSTR lpszFileName) {
    lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
}

void CSnapshotComponent::GetBackupLocation(LPSTR lpszBuffer, WORD wSize) const {
    CopyField(lpszBuffer, wSize, m_szBackupLocation);
}

void CSnapshotComponent::SetBackupLocation(LPCSTR lpszBackupLocation) {
    lstrcpynA(m_szBackupLocation, lpszBackupLocation, sizeof m_szBackupLocation);
}

int CSnapshotComponent::IsCurrentFileExist() {
    // The size is asked for only when the file exists. The result is stored as exactly 1 or 0 in
    // the byte that goes into the catalogue record.
    int bExists = MwFileExists(m_szFileName) && MwGetFileSize(m_szFileName) >= 1;
    m_byFileExist = bExists ? 1 : 0;
    return bExists;
}

// On failure the caller's variables keep their old values. Callers that need no size pass null for
// pdwSize.
int CSnapshotComponent::ReadFileStamp(WORD* pwDate, WORD* pwTime, DWORD* pdwSize) {
    MWFILESTAMP stamp;
    if (!MwGetFileStamp(m_szFileName, &stamp)) return 0;
    *pwDate = stamp.wDosDate;
    *pwTime = stamp.wDosTime;
    if (pdwSize) *pdwSize = stamp.dwSize;
    return 1;
}

// With data directory C:\DATA, the file C:\WINDOWS\WIN.INI becomes C:\DATA\CURRENT\WIN.INI. The
// original directory is not kept, but a second call gives the same path again, since only the name
// part is reused. Outside admin mode, or when the path cannot be split, the name stays as it is.
void CSnapshotComponent::ChangeCurrFileName() {
    if (!IsTimeloomAdminMode()) return;
    CHAR szName[MW_PATH_PART_SIZE];
    if (!MwSplitPath(m_szFileName, nullptr, szName)) return;
    std::string current = m_szDataDirectory;
    // The test for empty comes first because back() must not be called on an empty string.
    if (!current.empty() && current.back() != '\\') current += '\\';
    current += "CURRENT\\";
    current += szName;
    SetFileName(current.c_str());
}

void CSnapshotComponent::Dump() {
    CHAR szLine[COMP_FILE_NAME_CHARS + 64];
    // Label and value go out in separate calls, so a long path needs no formatting buffer.
    auto text = [&](LPCSTR lpszLabel, LPCSTR lpszValue) {
        OutputDebugStringA(lpszLabel);
        OutputDebugStringA(lpszValue);
    };
    // Smaller fields widen to DWORD, so one format serves them all; the largest value, 4294967295,
    // takes ten digits.
    auto number = [&](LPCSTR lpszLabel, DWORD dwValue) {
        wsprintfA(szLine, "%lu", static_cast<unsigned long>(dwValue));
        text(lpszLabel, szLine);
    };
    // Labels start with a line break instead of ending with one, so the dump follows on a new line
    // after a label that a subclass printed first.
    text("\nm_szDataDirectory : ", m_szDataDirectory);
    number("\nm_dwObjectID", m_dwObjectID);
    number("\nm_wObjectType : ", m_wObjectType);
    text("\nm_szDescription : ", m_szDescription);
    text("\nm_szFileName : ", m_szFileName);
    text("\nm_szBackupLocation : ", m_szBackupLocation);
    number("\nm_wDate : ", m_wDate);
    number("\nm_wTime : ", m_wTime);
    number("\nm_dwSize : ", m_dwSize);
    number("\nm_uFileType : ", m_uFileType);
    number("\nm_bStartOfGroup : ", static_cast<DWORD>(m_bStartOfGroup));
    number("\nm_byFileExist : ", m_byFileExist);
}
