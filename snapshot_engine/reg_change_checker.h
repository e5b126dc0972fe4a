// CRegChangeChecker: walks a stored registry change log as the restorer replays it, but
// changes nothing: it answers whether every record could be applied, so that a damaged
// log is found before any of the registry is replaced. Internal to QVCOMP32.
#pragma once
#include "reg_change_reader.h"

class CRegChangeChecker : public CRegChangeReader {
public:
    explicit CRegChangeChecker(LPCSTR lpszLogFile);
    ~CRegChangeChecker() override;

protected:
    int OnKeyPath(LPCSTR lpszKeyPath) override;
    int OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;

private:
    // The key path names a root; 0 with REGLOG_ERROR_UNKNOWN_ROOT otherwise.
    int CheckKeyPath(LPCSTR lpszKeyPath);
    // The record names its value; 0 with REGLOG_ERROR_INDEX otherwise.
    int CheckValueName(LPCSTR lpszRecord);
    // CV and MV: the new data can be read back whole.
    int CheckNewData(LPCSTR lpszKeyPath, LPCSTR lpszRecord);
};
