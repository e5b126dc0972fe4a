// A list of object pointers, kept in the order they were added. The list does not own
// the objects: whoever fills it deletes them.
#pragma once
#include "mfc/cobject.h"
#include "mfc/node_list.h"
#include "mfc/position.h"

class CObList : public CObject {
public:
    explicit CObList(int nBlockSize = 10);
    ~CObList() override;

    int GetCount() const;
    BOOL IsEmpty() const;
    POSITION GetHeadPosition() const;
    // The object at rPosition; rPosition moves on to the next one (null after the last).
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;

    // Throws CMemoryException*.
    POSITION AddTail(CObject* newElement);
    void RemoveAt(POSITION position);
    void RemoveAll();
    // The first place after startAfter (from the head when null) that holds searchValue.
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;

private:
    NodeList<CObject*> m_list;
};
