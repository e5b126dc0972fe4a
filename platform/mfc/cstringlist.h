// A list of strings, kept in the order they were added.
#pragma once
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfc/node_list.h"
#include "mfc/position.h"

class CStringList : public CObject {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    int GetCount() const;
    BOOL IsEmpty() const;
    POSITION GetHeadPosition() const;
    // The string at rPosition; rPosition moves on to the next one (null after the last).
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;

    // Throws CMemoryException*.
    POSITION AddTail(LPCSTR newElement);
    void RemoveAt(POSITION position);
    void RemoveAll();
    // The first place after startAfter (from the head when null) whose string equals
    // searchValue exactly.
    POSITION Find(LPCSTR searchValue, POSITION startAfter = nullptr) const;

private:
    NodeList<CString> m_list;
};
