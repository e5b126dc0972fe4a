// CGenList as the managers keep their objects and the restart list in it.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <win32/kernel.h>

#include "GenList.h"
#include "RestartInfo.h"

namespace {

using Values = std::vector<DWORD_PTR>;

// Exercises a list that hands out positions as DWORDs, with 0 meaning no position, and that holds
// either plain values or its own copies of records. Forwards and Backwards walk it from either
// end, so that a removal which mends the links in one direction only would show. The size given to
// AddTail decides between value and copy, and the second argument of RemoveAt decides whether a
// copy is freed or left to the caller.
Values Forwards(const CGenList& list) {
    Values values;
    for (DWORD pos = list.GetHeadPosition(); pos;) values.push_back(list.GetNext(&pos));
    return values;
}

Values Backwards(const CGenList& list) {
    Values values;
    for (DWORD pos = list.GetTailPosition(); pos;) values.push_back(list.GetPrev(&pos));
    return values;
}

int CompareComponentID(DWORD_PTR dwElement, DWORD_PTR dwValue, DWORD) {
    // FindPos takes 0 as a match, as with strcmp; the element is the address of the list's copy,
    // so it is cast back to a record.
    return reinterpret_cast<const tagRESTARTINFO*>(dwElement)->dwComponentID == dwValue ? 0 : 1;
}

TEST(GenListTest, ValuesWalkForwardsAndBackwardsInTheOrderTheyWereAdded) {
    CGenList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), 0u);
    // A size of 0 stores the number itself; the position returned is not 0, since 0 stands for
    // none.
    for (DWORD_PTR value : {10, 20, 30}) EXPECT_NE(list.AddTail(value, 0), 0u);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Forwards(list), (Values{10, 20, 30}));
    EXPECT_EQ(Backwards(list), (Values{30, 20, 10}));
    EXPECT_EQ(list.GetAt(list.GetTailPosition()), 30u);

    DWORD pos = 0;
    EXPECT_EQ(list.GetNext(&pos), 0u) << "nothing at position 0";
    pos = 999;
    EXPECT_EQ(list.GetNext(&pos), 0u) << "nor at a position the list never gave";
}

TEST(GenListTest, RecordsAreCopiesThatTheListOwns) {
    CGenList list;
    tagRESTARTINFO record = {1, 12, 7};
    DWORD pos = list.AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record);
    // Changing the original after adding it tells a copy from a kept pointer: the list must still
    // show 7.
    record.dwComponentID = 8;
    const auto* copy = reinterpret_cast<const tagRESTARTINFO*>(list.GetAt(pos));
    ASSERT_NE(copy, &record);
    EXPECT_EQ(static_cast<DWORD>(copy->dwSnapshotID), 12u);
    EXPECT_EQ(static_cast<DWORD>(copy->dwComponentID), 7u);
}

TEST(GenListTest, AWalkGoesOnAfterRemovingTheElementItJustPassed) {
    CGenList list;
    for (DWORD_PTR value = 1; value <= 6; ++value) list.AddTail(value, 0);
    for (DWORD pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the removal, so the walk no longer needs the element at the
        // old position. Removing at pos itself would take out the next element instead.
        DWORD here = pos;
        if (list.GetNext(&pos) % 2 == 0) {
            EXPECT_TRUE(list.RemoveAt(here, 1));
        }
    }
    EXPECT_EQ(Forwards(list), (Values{1, 3, 5}));
    EXPECT_EQ(Backwards(list), (Values{5, 3, 1}));
    EXPECT_EQ(list.GetCount(), 3);

    DWORD head = list.GetHeadPosition();
    DWORD tail = list.GetTailPosition();
    // Of 1, 3 and 5 the two ends go, which leaves 3 as head and tail at once.
    EXPECT_TRUE(list.RemoveAt(head, 1));
    EXPECT_FALSE(list.RemoveAt(head, 1)) << "a removed position is gone";
    EXPECT_TRUE(list.RemoveAt(tail, 1));
    EXPECT_EQ(Forwards(list), (Values{3}));
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
    list.AddTail(7, 0);
    EXPECT_EQ(Forwards(list), (Values{3, 7})) << "freed positions are used again at the tail";
}

TEST(GenListTest, IndexesCountFromTheHead) {
    CGenList list;
    DWORD first = list.AddTail(1, 0);
    DWORD second = list.AddTail(2, 0);
    DWORD third = list.AddTail(3, 0);
    EXPECT_EQ(list.GetIndex(first), 0);
    EXPECT_EQ(list.GetIndex(third), 2);
    list.RemoveAt(first, 1);
    // An index is a place counted from the head, so it drops from 1 to 0 when the first element
    // goes, while the position itself stays valid.
    EXPECT_EQ(list.GetIndex(second), 0);
    EXPECT_EQ(list.GetIndex(first), -1);
    EXPECT_EQ(list.GetIndex(0), -1);
}

TEST(GenListTest, FindPosMatchesThroughTheCompareFunctionAndCanGoOnFromAPosition) {
    CGenList list;
    for (DWORD component : {7u, 3u, 7u}) {
        // The record lives for one turn of the loop, which is enough because the list keeps its
        // own copy.
        tagRESTARTINFO record = {0, 12, component};
        list.AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record);
    }
    DWORD first = list.FindPos(7, 0, CompareComponentID, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(list.GetIndex(first), 0);
    // The search starts behind the given position; if it included it, it would find the first 7
    // again and never get further.
    DWORD second = list.FindPos(7, 0, CompareComponentID, first);
    EXPECT_EQ(list.GetIndex(second), 2);
    EXPECT_EQ(list.FindPos(7, 0, CompareComponentID, second), 0u);
    EXPECT_EQ(list.FindPos(4, 0, CompareComponentID, 0), 0u);

    CGenList values;
    values.AddTail(5, 0);
    DWORD six = values.AddTail(6, 0);
    EXPECT_EQ(values.FindPos(6, 0, nullptr, 0), six) << "without a compare function the value itself is matched";
}

TEST(GenListTest, ARecordRemovedWithoutFreeingPassesToTheCaller) {
    CGenList list;
    tagRESTARTINFO record = {1, 12, 7};
    DWORD pos = list.AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record);
    auto* copy = reinterpret_cast<tagRESTARTINFO*>(list.GetAt(pos));
    // With 0 as the second argument the element leaves the list but its memory stays, and the
    // caller has to free it.
    ASSERT_TRUE(list.RemoveAt(pos, 0));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(static_cast<DWORD>(copy->dwComponentID), 7u) << "the copy is still there";
    // The copy comes from the process heap, so it goes back there and not to free or delete.
    HeapFree(GetProcessHeap(), 0, copy);
}

TEST(GenListTest, RemoveAllEmptiesTheListAndFreesItsCopies) {
    CGenList list;
    tagRESTARTINFO record = {1, 12, 7};
    list.AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record);
    // A plain value stands beside a copied record, so RemoveAll has to free the one and leave the
    // other alone.
    DWORD pos = list.AddTail(42, 0);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), 0u);
    // A position from before RemoveAll answers 0, like one that the list never gave.
    EXPECT_EQ(list.GetAt(pos), 0u);
    list.AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record);
    EXPECT_EQ(list.GetCount(), 1) << "the list is usable again; its destructor frees the copy";
}

}  // namespace
