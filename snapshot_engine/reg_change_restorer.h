// CRegChangeRestorer: replays a stored registry change log into the live registry
// through the registry API, key by key. A failing record stops the replay and leaves the
// records before it applied. Every record sets a key or value to what it became, whatever
// the registry holds (a value's key is made, a value whose key is gone is as deleted), so
// a replay cut short and run again from its start ends where one whole run would.
#pragma once
#include "reg_change_reader.h"

class CRegChangeRestorer : public CRegChangeReader {
public:
    explicit CRegChangeRestorer(LPCSTR lpszLogFile);
    ~CRegChangeRestorer() override;

protected:
    int OnKeyPath(LPCSTR lpszKeyPath) override;
    int OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;

private:
    // Opens the key of a key path, made when it is not there; 0 with
    // REGLOG_ERROR_OPEN_KEY (or the split's code).
    int OpenOrCreateKey(LPCSTR lpszKeyPath, HKEY* phKey);
    // CV and MV alike: sets the value to the record's new data.
    int SetValue(LPCSTR lpszKeyPath, LPCSTR lpszRecord);
};
