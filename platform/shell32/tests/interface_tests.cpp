// The COM rules of the shell's objects: reference counts, QueryInterface, the
// enumerator's cursor, and the allocator.
#include <cstring>

#include "shell_test.h"

namespace w95::shell {
namespace {

class InterfaceTest : public ShellTest {};

// The desktop's count goes from 1 to 2 by AddRef, to 3 by QueryInterface, and back to 1 by the two
// releases; the last reference stays with the fixture.
TEST_F(InterfaceTest, ReferenceCountsGoBackToZero) {
    EXPECT_EQ(Desktop()->AddRef(), 2u);
    void* unknown = nullptr;
    ASSERT_EQ(Desktop()->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(Desktop()));
    EXPECT_EQ(static_cast<IUnknown*>(unknown)->Release(), 2u);
    // Starts out non-null, so that the check below proves a refused query stores null.
    void* other = &other;
    EXPECT_EQ(Desktop()->QueryInterface(IID_IEnumIDList, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(Desktop()->Release(), 1u);

    IShellFolder* programs = BindPrograms();
    ASSERT_NE(programs, nullptr);
    IEnumIDList* items = nullptr;
    ASSERT_EQ(programs->EnumObjects(nullptr, SHCONTF_FOLDERS, &items), S_OK);
    void* asEnumerator = nullptr;
    // The enumerator now has two references through two pointers, and each is released once.
    ASSERT_EQ(items->QueryInterface(IID_IEnumIDList, &asEnumerator), S_OK);
    EXPECT_EQ(items->Release(), 1u);
    EXPECT_EQ(programs->Release(), 0u) << "an enumeration holds no reference to its folder";
    EXPECT_EQ(static_cast<IEnumIDList*>(asEnumerator)->Release(), 0u);
}

// Follows one cursor over five folders, and checks that a clone keeps its own position.
TEST_F(InterfaceTest, TheEnumeratorsCursorMovesByNextSkipResetAndClone) {
    IShellFolder* programs = BindPrograms();
    ASSERT_NE(programs, nullptr);
    for (const char* folder : {"One", "Two", "Three"})
        ASSERT_TRUE(CreateDirectoryA((std::string(kPrograms) + "\\" + folder).c_str(), nullptr));
    // Accessories, One, StartUp, Three, Two
    IEnumIDList* items = nullptr;
    ASSERT_EQ(programs->EnumObjects(nullptr, SHCONTF_FOLDERS, &items), S_OK);
    LPITEMIDLIST fetched[4] = {};
    // Starts at a value Next cannot return here, so that a count left unwritten would show.
    ULONG count = 99;
    // Fetches up to the wanted number of items, turns them into names and frees them. It captures
    // items by reference, so after the swap below it reads from the clone.
    auto take = [&](ULONG wanted) {
        HRESULT result = items->Next(wanted, fetched, &count);
        std::vector<std::string> names;
        for (ULONG i = 0; i < count; ++i) {
            names.push_back(NameOf(programs, fetched[i], SHGDN_NORMAL));
            Allocator()->Free(fetched[i]);
        }
        return std::make_pair(result, names);
    };
    using Taken = std::pair<HRESULT, std::vector<std::string>>;
    EXPECT_EQ(take(2), (Taken{S_OK, {"Accessories", "One"}}));
    // Moves the cursor from 2 to 3, past StartUp; the clone is made there.
    EXPECT_EQ(items->Skip(1), S_OK);
    IEnumIDList* copy = nullptr;
    ASSERT_EQ(items->Clone(&copy), S_OK);
    // Only two of the four are left, hence S_FALSE with a short list.
    EXPECT_EQ(take(4), (Taken{S_FALSE, {"Three", "Two"}}));
    EXPECT_EQ(take(1), (Taken{S_FALSE, {}}));
    EXPECT_EQ(items->Reset(), S_OK);
    // Skipping too far leaves the cursor at the end, so the next fetch is empty.
    EXPECT_EQ(items->Skip(9), S_FALSE);
    EXPECT_EQ(take(1), (Taken{S_FALSE, {}}));
    EXPECT_EQ(items->Next(2, fetched, nullptr), E_POINTER) << "more than one item needs a count";

    std::swap(items, copy);
    EXPECT_EQ(take(1), (Taken{S_OK, {"Three"}})) << "a clone goes on from where the original stood";
    EXPECT_EQ(items->Release(), 0u);
    EXPECT_EQ(copy->Release(), 0u);
    EXPECT_EQ(programs->Release(), 0u);
}

TEST_F(InterfaceTest, TheAllocatorKnowsItsBlocks) {
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    IMalloc* again = nullptr;
    ASSERT_EQ(SHGetMalloc(&again), S_OK);
    EXPECT_EQ(again, allocator) << "one allocator per process";
    // With n references, Release gives n - 1 and AddRef gives n again. The comparison holds
    // whichever argument is evaluated first.
    EXPECT_EQ(again->Release() + 1, allocator->AddRef());
    // Gives back one of the two references from SHGetMalloc; the other lasts until the end of the
    // test.
    allocator->Release();
    void* asMalloc = nullptr;
    ASSERT_EQ(allocator->QueryInterface(IID_IMalloc, &asMalloc), S_OK);
    static_cast<IMalloc*>(asMalloc)->Release();
    EXPECT_EQ(allocator->QueryInterface(IID_IShellFolder, &asMalloc), E_NOINTERFACE);

    // Five letters and the NUL.
    auto* block = static_cast<char*>(allocator->Alloc(6));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "hello", 6);
    // The size reported is the one asked for, not what malloc may have rounded it up to.
    EXPECT_EQ(allocator->GetSize(block), 6u);
    EXPECT_EQ(allocator->DidAlloc(block), 1);
    // The block may move, so the old pointer is replaced at once.
    block = static_cast<char*>(allocator->Realloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "hello") << "the contents move with the block";
    EXPECT_EQ(allocator->GetSize(block), 4096u);

    // An array on the stack can never be a block of the allocator.
    char foreign[8];
    EXPECT_EQ(allocator->DidAlloc(foreign), 0);
    EXPECT_EQ(allocator->GetSize(foreign), static_cast<SIZE_T>(-1));
    allocator->Free(foreign);  // not its block: left alone
    allocator->Free(nullptr);
    allocator->Free(block);
    // The freed pointer serves only as a key to look up; its memory is not read.
    EXPECT_EQ(allocator->DidAlloc(block), 0);
    allocator->Release();
}

}  // namespace
}  // namespace w95::shell
