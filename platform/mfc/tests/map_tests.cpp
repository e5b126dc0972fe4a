/*
 * Checks the string-keyed maps: adding, replacing, removing, walking and running out of memory.
 * The walk tests compare what the map hands out with a std::map built alongside, because the map's
 * own order follows the hash and not the keys. The last test swaps the allocation hook, which is
 * shared state, and has to put it back before it goes on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mfc/mfc.h"

namespace {

class CTag : public CObject {
public:
    explicit CTag(int n) : m_n(n) {}
    int m_n;
};

}  // namespace

TEST(CMapStringToStringTest, ManyKeysAreFoundReplacedAndRemoved) {
    CMapStringToString map;
    // The table doubles whenever the entries reach the number of buckets, so 20000 keys take it
    // from 16 buckets to 32768. The checks below therefore also cover entries that were moved to
    // new buckets.
    const int kKeys = 20000;
    for (int i = 0; i < kKeys; ++i)
        map.SetAt(("HKEY_USERS\\Key" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    map.SetAt("HKEY_USERS\\Key7", "replaced");
    EXPECT_EQ(map.GetCount(), kKeys);

    for (int i = 0; i < kKeys; i += 2) EXPECT_TRUE(map.RemoveKey(("HKEY_USERS\\Key" + std::to_string(i)).c_str()));
    EXPECT_FALSE(map.RemoveKey("HKEY_USERS\\Key0"));
    EXPECT_EQ(map.GetCount(), kKeys / 2);

    CString value;
    EXPECT_TRUE(map.Lookup("HKEY_USERS\\Key7", value));
    EXPECT_STREQ(value, "replaced");
    EXPECT_TRUE(map.Lookup("HKEY_USERS\\Key19999", value));
    EXPECT_STREQ(value, "19999");
    EXPECT_FALSE(map.Lookup("HKEY_USERS\\Key19998", value));
    EXPECT_FALSE(map.Lookup("hkey_users\\key7", value)) << "keys are compared exactly";
}

TEST(CMapStringToStringTest, AWalkVisitsEveryEntryOnceAndMayRemoveWhatItPassed) {
    CMapStringToString map;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 100; ++i) {
        std::string key = "VN" + std::to_string(i);
        map.SetAt(key.c_str(), ("CV " + std::to_string(i)).c_str());
        if (i % 2) expected[key] = "CV " + std::to_string(i);
    }
    std::map<std::string, std::string> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        // emplace answers false for a key it already holds, so an entry visited twice fails here.
        EXPECT_TRUE(seen.emplace(static_cast<LPCSTR>(key), static_cast<LPCSTR>(value)).second);
        // Adding 2 skips the "VN", so "VN12" gives 12 and is removed. pos has already moved on to
        // the next entry, which this removal leaves in place.
        if (std::stoi(static_cast<LPCSTR>(key) + 2) % 2 == 0) map.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 100u);
    // The walk over the entries themselves sees the same.
    std::map<std::string, std::string> left;
    for (auto* pPair = map.PGetFirstAssoc(); pPair; pPair = map.PGetNextAssoc(pPair))
        left[static_cast<LPCSTR>(pPair->key)] = static_cast<LPCSTR>(pPair->value);
    EXPECT_EQ(left, expected);
    ASSERT_NE(map.PLookup("VN1"), nullptr);
    EXPECT_STREQ(map.PLookup("VN1")->value, "CV 1");
    EXPECT_EQ(map.PLookup("VN2"), nullptr);
}

static BOOL RefuseEveryAllocation(size_t, LONG) {
    return FALSE;
}

TEST(CMapStringToObTest, ExhaustedMemoryThrowsAndLeavesTheMapAsItWas) {
    CTag tag(1);
    CMapStringToOb map;
    map.SetAt("kept", &tag);
    AFX_ALLOC_HOOK pfnOld = AfxSetAllocHook(RefuseEveryAllocation);
    bool bThrown = false;
    try {
        // The first refused add leaves the loop. The count of 1 checked below shows that it left
        // no half-made entry behind.
        for (int i = 0; i < 100; ++i) map.SetAt(std::to_string(i).c_str(), &tag);
    } catch (CMemoryException* pException) {
        pException->Delete();
        bThrown = true;
    }
    AfxSetAllocHook(pfnOld);
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(map.GetCount(), 1);
    CObject* pFound = nullptr;
    EXPECT_TRUE(map.Lookup("kept", pFound));
    EXPECT_EQ(pFound, &tag);
}
