/*
 * Checks the framework's pointer list, string list and string array through their public calls.
 * The list tests walk with a POSITION and read the outcome back through Numbers. The tests own the
 * objects and the list holds pointers to them, so an entry can go while its object lives on. The
 * array tests follow texts by index while elements are removed, added or cut off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/mfc.h"

namespace {

class CNumber : public CObject {
public:
    explicit CNumber(int n) : m_n(n) {}
    int m_n;
};

std::vector<int> Numbers(const CObList& list) {
    std::vector<int> numbers;
    for (POSITION pos = list.GetHeadPosition(); pos;) numbers.push_back(static_cast<CNumber*>(list.GetNext(pos))->m_n);
    return numbers;
}

}  // namespace

TEST(CObListTest, RemovingWhileWalkingKeepsTheOrderOfTheRest) {
    std::vector<std::unique_ptr<CNumber>> numbers;
    CObList list(3);
    for (int i = 0; i < 25; ++i) {
        numbers.push_back(std::make_unique<CNumber>(i));
        list.AddTail(numbers.back().get());
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext reads the link out of the node before RemoveAt destroys it, so the place to
        // remove is kept apart from pos. Of 0 to 24 the numbers with remainder 1 stay: 1, 4 and so
        // on to 22, eight in all.
        POSITION current = pos;
        if (static_cast<CNumber*>(list.GetNext(pos))->m_n % 3 != 1) list.RemoveAt(current);
    }
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 22}));
    EXPECT_EQ(list.GetCount(), 8);

    // Emptied by removal, the list takes new entries again.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION current = pos;
        list.GetNext(pos);
        list.RemoveAt(current);
    }
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(numbers[5].get());
    EXPECT_EQ(Numbers(list), std::vector<int>{5});
}

TEST(CObListTest, FindAnswersThePlaceOfThePointer) {
    CNumber one(1), two(2), three(3);
    CObList list;
    list.AddTail(&one);
    POSITION posTwo = list.AddTail(&two);
    list.AddTail(&three);
    EXPECT_EQ(list.Find(&two), posTwo);
    EXPECT_EQ(list.Find(&two, posTwo), nullptr);
    list.RemoveAt(list.Find(&two));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Find(&two), nullptr);
}

TEST(CStringListTest, FindComparesExactlyAndFromAfterTheGivenPlace) {
    CStringList list;
    POSITION posFirst = list.AddTail("MV 3");
    list.AddTail("mv 3");
    POSITION posThird = list.AddTail("MV 3");
    EXPECT_EQ(list.Find("MV 3"), posFirst);
    EXPECT_EQ(list.Find("MV 3", posFirst), posThird);
    EXPECT_EQ(list.Find("Mv 3"), nullptr);
}

TEST(CStringArrayTest, RemoveAtMovesTheLaterElementsUp) {
    CStringArray array;
    array.SetSize(0, 10);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(array.Add(std::to_string(i).c_str()), i);
    array.RemoveAt(0);
    // With "0" gone, index 10 holds "11", so this takes "11" to "15" and leaves 24 elements. The
    // next call asks for 100 from index 20 and takes the four that are there, "26" to "29".
    array.RemoveAt(10, 5);
    array.RemoveAt(20, 100);
    ASSERT_EQ(array.GetSize(), 20);
    EXPECT_STREQ(array.GetAt(0), "1");
    EXPECT_STREQ(array.GetAt(9), "10");
    EXPECT_STREQ(array.GetAt(10), "16");
    EXPECT_STREQ(array.GetAt(19), "25");
}

TEST(CStringArrayTest, AddingAnElementOfTheArrayItselfSurvivesTheGrowth) {
    CStringArray array;
    array.Add("first");
    // The argument comes from the array's own element, so a growth must not give up the old text
    // before the new element has its copy.
    for (int i = 0; i < 100; ++i) array.Add(array.GetAt(0));
    EXPECT_EQ(array.GetSize(), 101);
    EXPECT_STREQ(array.GetAt(100), "first");
    array.SetSize(2);
    EXPECT_EQ(array.GetSize(), 2);
    array.SetSize(4);
    EXPECT_STREQ(array.GetAt(3), "");
}
