// Turns the driver's registry event records into log records: keeps the table of open
// key handles, builds each changed key's path, and logs the changes that pass the filter.
#pragma once
#include <string>

#include <win32/types.h>

#include "change_filter.h"
#include "change_log.h"
#include "key_handle_table.h"
#include "registry_event_record.h"

class CRegistryEventHandler {
public:
    CRegistryEventHandler(const CChangeFilter& filter, CChangeLog& log) : m_filter(filter), m_log(log) {}

    // Records with unknown codes, or on handles that are not known, change nothing.
    void HandleEvent(const CRegistryEventRecord& record);

private:
    void OnOpen(const CRegistryEventRecord& record);
    void OnCreate(const CRegistryEventRecord& record);
    void OnDelete(const CRegistryEventRecord& record);
    void OnClose(const CRegistryEventRecord& record);
    void OnSetVal(const CRegistryEventRecord& record);
    void OnSetValEx(const CRegistryEventRecord& record);
    void OnDeleteValue(const CRegistryEventRecord& record);
    void OnDynDataKey(const CRegistryEventRecord& record);

    // The path of the key at handle position REG_EVENT_KEY with the record's subkey name,
    // if any; FALSE when the handle is not known.
    BOOL BuildKeyPath(const CRegistryEventRecord& record, std::string& path) const;

    const CChangeFilter& m_filter;
    CChangeLog& m_log;
    CKeyHandleTable m_keys;
};
