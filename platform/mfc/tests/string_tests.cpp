/*
 * Checks CString: formatting, slicing, searching, direct buffer access, case folding and
 * appending. Several tests hand a string its own text as an argument, where the old buffer must
 * outlive the reading of it. The last one refuses allocations through the shared hook and expects
 * the old text to survive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mfc/mfc.h"

TEST(CStringTest, FormatProducesTextLongerThanAnyFixedBuffer) {
    std::string expected(5000, 'x');
    CString text;
    // 5000 characters, one space and the two digits of 17 make 5003.
    text.Format("%s %lu", expected.c_str(), 17UL);
    EXPECT_EQ(text.GetLength(), 5003);
    EXPECT_STREQ(text, (expected + " 17").c_str());
}

TEST(CStringTest, FormatMayUseTheStringsOwnText) {
    CString text("CK");
    // Both arguments point into the text being replaced, so the result must be complete before the
    // old buffer is given up or overwritten.
    text.Format("%s %s", static_cast<LPCSTR>(text), static_cast<LPCSTR>(text));
    EXPECT_STREQ(text, "CK CK");
}

TEST(CStringTest, LeftMidAndFindClipToTheText) {
    CString text("HKEY_USERS\\Soft");
    EXPECT_STREQ(text.Left(4), "HKEY");
    EXPECT_STREQ(text.Left(99), "HKEY_USERS\\Soft");
    EXPECT_STREQ(text.Left(-1), "");
    EXPECT_STREQ(text.Mid(11), "Soft");
    EXPECT_STREQ(text.Mid(11, 99), "Soft");
    EXPECT_STREQ(text.Mid(99), "");
    // A negative start counts as 0 and the count stays 4, so the answer is the first four
    // characters.
    EXPECT_STREQ(text.Mid(-3, 4), "HKEY");
    EXPECT_EQ(text.Find('\\'), 10);
    EXPECT_EQ(text.Find("Soft"), 11);
    EXPECT_EQ(text.Find('S', 11), 11);
    // "USERS" begins at index 5, one before the start of the search.
    EXPECT_EQ(text.Find("USERS", 6), -1);
    EXPECT_EQ(text.Find('x', 99), -1);
}

TEST(CStringTest, ReleaseBufferTakesTheWrittenTextOrCutsIt) {
    CString text;
    char* buffer = text.GetBuffer(10);
    std::strcpy(buffer, "MaxPathLen");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 10);
    EXPECT_STREQ(text, "MaxPathLen");

    text.GetBuffer(0);
    text.ReleaseBuffer(3);
    EXPECT_STREQ(text, "Max");

    // A length past the buffer is cut to what the buffer holds.
    CString fresh;
    buffer = fresh.GetBuffer(4);
    // No terminating null is written here, so ReleaseBuffer has to end the text itself after
    // cutting 1000 down to 4.
    std::memcpy(buffer, "abcd", 4);
    fresh.ReleaseBuffer(1000);
    EXPECT_EQ(fresh.GetLength(), 4);
    EXPECT_STREQ(fresh, "abcd");
}

TEST(CStringTest, CaseFoldingAgreesBetweenCompareNoCaseAndMakeUpper) {
    CString mixed("HKEY_Local_Machine\\Soft[1]");
    CString upper(mixed);
    upper.MakeUpper();
    EXPECT_STREQ(upper, "HKEY_LOCAL_MACHINE\\SOFT[1]");
    EXPECT_EQ(mixed.CompareNoCase("hkey_local_machine\\soft[1]"), 0);
    EXPECT_NE(mixed.Compare("hkey_local_machine\\soft[1]"), 0);
    EXPECT_LT(CString("CK 1").Compare("CK 2"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("a") == "a");
}

TEST(CStringTest, AppendingItselfDoublesTheText) {
    CString text("ab");
    // Two characters doubled ten times give 2 * 1024 = 2048.
    for (int i = 0; i < 10; ++i) text += text;
    EXPECT_EQ(text.GetLength(), 2048);
    EXPECT_EQ(text.Find("ba"), 1);
    // The source is the last two characters of the text itself, which must still be readable if
    // appending moves the buffer.
    text += static_cast<LPCSTR>(text) + 2046;
    EXPECT_EQ(text.GetLength(), 2050);
}

static BOOL RefuseEveryAllocation(size_t, LONG) {
    return FALSE;
}

TEST(CStringTest, ExhaustedMemoryThrowsAndLeavesTheStringAsItWas) {
    CString text("kept");
    AFX_ALLOC_HOOK pfnOld = AfxSetAllocHook(RefuseEveryAllocation);
    bool bThrown = false;
    try {
        text += " and more";
    } catch (CMemoryException* pException) {
        pException->Delete();
        bThrown = true;
    }
    // The hook goes back before the checks, so that nothing after this point runs with allocations
    // refused.
    AfxSetAllocHook(pfnOld);
    EXPECT_TRUE(bThrown);
    EXPECT_STREQ(text, "kept");
}
