// The namespace as the folder interfaces show it: the Programs folder, binding, the
// listing of folders and files, and the names for display and for parsing.
#include <filesystem>

#include "shell_test.h"

namespace w95::shell {
namespace {

// Adds a small tree to the Programs folder on top of what the base fixture prepares. The names mix
// upper and lower case, so that tests can tell the spelling on disk from the spelling in a list
// and see how listings sort. Accessories and StartUp, which the tests also expect, are not made
// here but are there already.
class NamespaceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Parents come before their children, because CreateDirectoryA makes only the last folder
        // of a path.
        for (const char* folder : {"zeta", "Beta", "Beta\\Tools", "Beta\\Tools\\Deep"})
            ASSERT_TRUE(CreateDirectoryA((std::string(kPrograms) + "\\" + folder).c_str(), nullptr)) << folder;
        WriteHostFile(std::string(kPrograms) + "\\readme.txt", "not a folder");
    }
};

TEST_F(NamespaceTest, TheProgramsFolderIsTheMachinesOwnSpeltAsOnDisk) {
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(ProgramsList(), path));
    EXPECT_STREQ(path, kPrograms);
    EXPECT_EQ(NameOf(Desktop(), ProgramsList(), SHGDN_FORPARSING), kPrograms);
    EXPECT_EQ(NameOf(Desktop(), ProgramsList(), SHGDN_NORMAL), "Programs");
    EXPECT_EQ(NameOf(Desktop(), ProgramsList(), SHGDN_FORPARSING | SHGDN_INFOLDER), "Programs");
    EXPECT_EQ(Allocator()->DidAlloc(ProgramsList()), 1) << "lists come from the shell allocator";

    // The machine's folders answer to any case; the list keeps the spelling on disk.
    std::filesystem::rename(HostPath("C:\\WINDOWS\\Start Menu"), Root() + "/C/WINDOWS/START MENU");
    // The fixture took its own list before the rename, so the lookup has to run again to see the
    // new spelling.
    LPITEMIDLIST renamed = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &renamed), S_OK);
    EXPECT_EQ(NameOf(Desktop(), renamed, SHGDN_FORPARSING), "C:\\WINDOWS\\START MENU\\Programs");
    Allocator()->Free(renamed);
}

TEST_F(NamespaceTest, OnlyTheProgramsFolderIsSpecialAndItMustExist) {
    // Starts as a real list, so that the null check below shows the failed call wrote to the out
    // pointer.
    LPITEMIDLIST list = ListOf({"left alone"});
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0005, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    // Deepest folders go first, because RemoveDirectoryA removes only an empty folder. Programs
    // itself can go only after readme.txt is deleted too.
    for (const char* folder : {"Beta\\Tools\\Deep", "Beta\\Tools", "Beta", "zeta", "Accessories", "StartUp"})
        ASSERT_TRUE(RemoveDirectoryA((std::string(kPrograms) + "\\" + folder).c_str())) << folder;
    ASSERT_TRUE(DeleteFileA((std::string(kPrograms) + "\\readme.txt").c_str()));
    ASSERT_TRUE(RemoveDirectoryA(kPrograms));
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &list), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(list, nullptr);
}

TEST_F(NamespaceTest, EnumerationListsWhatTheFlagsAskForInNameOrder) {
    ASSERT_TRUE(CreateDirectoryA((std::string(kPrograms) + "\\Hidden").c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesA((std::string(kPrograms) + "\\Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    IShellFolder* programs = BindPrograms();
    ASSERT_NE(programs, nullptr);
    struct Case {
        DWORD flags;
        std::vector<std::string> names;
    };
    // Order ignores case and mixes files with folders: readme.txt comes before StartUp, where
    // plain byte order would put the capital S first. Hidden appears only when its flag is given.
    // Flags of 0 must still produce an enumerator, an empty one, since Listing returns "<failed>"
    // when EnumObjects does not give S_OK.
    const Case cases[] = {
        {SHCONTF_FOLDERS, {"Accessories", "Beta", "StartUp", "zeta"}},
        {SHCONTF_NONFOLDERS, {"readme.txt"}},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, {"Accessories", "Beta", "readme.txt", "StartUp", "zeta"}},
        {SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, {"Accessories", "Beta", "Hidden", "StartUp", "zeta"}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Listing(programs, c.flags), c.names) << "flags " << c.flags;
    EXPECT_EQ(Listing(Desktop(), SHCONTF_FOLDERS), (std::vector<std::string>{"C:\\"}))
        << "the desktop holds the drives";
    EXPECT_EQ(Listing(Desktop(), SHCONTF_NONFOLDERS), (std::vector<std::string>{}));
    // A count of zero shows that no enumerator or item still holds a reference to the folder.
    EXPECT_EQ(programs->Release(), 0u);
}

TEST_F(NamespaceTest, BindingFollowsItemListsOfAnyDepth) {
    IShellFolder* programs = BindPrograms();
    ASSERT_NE(programs, nullptr);
    // Spelt unlike the disk on purpose: binding has to match Beta\Tools in any case, while the
    // names given back keep the spelling of this list.
    LPITEMIDLIST tools = ListOf({"beta", "TOOLS"});
    void* bound = nullptr;
    ASSERT_EQ(programs->BindToObject(tools, nullptr, IID_IShellFolder, &bound), S_OK);
    auto* folder = static_cast<IShellFolder*>(bound);
    EXPECT_EQ(Listing(folder, SHCONTF_FOLDERS), (std::vector<std::string>{"Deep"}));
    EXPECT_EQ(NameOf(programs, tools, SHGDN_FORPARSING), std::string(kPrograms) + "\\beta\\TOOLS")
        << "names are as the list gives them";
    // A list without items stands for the folder it is given to, so naming it shows which path the
    // bound folder carries.
    LPITEMIDLIST empty = ListOf({});
    EXPECT_EQ(NameOf(folder, empty, SHGDN_FORPARSING), std::string(kPrograms) + "\\beta\\TOOLS");
    EXPECT_EQ(NameOf(folder, empty, SHGDN_NORMAL), "TOOLS");
    // Releasing the parent before the child's last use is the point here; the child must not
    // depend on it.
    EXPECT_EQ(programs->Release(), 0u);
    EXPECT_EQ(Listing(folder, SHCONTF_FOLDERS), (std::vector<std::string>{"Deep"})) << "a child outlives its parent";
    EXPECT_EQ(folder->Release(), 0u);

    // From the desktop: a drive, then names.
    LPITEMIDLIST drive = ListOf({"C:\\", "WINDOWS"});
    EXPECT_EQ(NameOf(Desktop(), drive, SHGDN_FORPARSING), "C:\\WINDOWS");
    Allocator()->Free(drive);
    for (LPITEMIDLIST list : {tools, empty}) Allocator()->Free(list);
}

TEST_F(NamespaceTest, BindingRefusesWhatIsNoFolder) {
    struct Case {
        std::vector<std::string> items;
        HRESULT result;
    };
    // An item must be one plain name: "..", a name with a backslash, a drive root below Programs
    // and an empty list are refused as arguments. Well-formed names fail by what the disk holds: a
    // file gives ERROR_DIRECTORY, a missing last item ERROR_FILE_NOT_FOUND, and a missing item
    // with more after it ERROR_PATH_NOT_FOUND.
    const Case cases[] = {
        {{"readme.txt"}, HRESULT_FROM_WIN32(ERROR_DIRECTORY)},
        {{"Gone"}, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {{"Gone", "Deeper"}, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {{".."}, E_INVALIDARG},
        {{"Beta\\Tools"}, E_INVALIDARG},
        {{"C:\\"}, E_INVALIDARG},
        {{}, E_INVALIDARG},
    };
    IShellFolder* programs = BindPrograms();
    ASSERT_NE(programs, nullptr);
    for (const Case& c : cases) {
        LPITEMIDLIST list = ListOf(c.items);
        // Points at itself just to be non-null, so the check below proves that a failed bind
        // clears it.
        void* bound = &bound;
        EXPECT_EQ(programs->BindToObject(list, nullptr, IID_IShellFolder, &bound), c.result)
            << (c.items.empty() ? "(empty)" : c.items.front());
        EXPECT_EQ(bound, nullptr);
        Allocator()->Free(list);
    }
    LPITEMIDLIST beta = ListOf({"Beta"});
    void* bound = nullptr;
    // The folder exists here, so only the requested interface can be the cause of the failure.
    EXPECT_EQ(programs->BindToObject(beta, nullptr, IID_IMalloc, &bound), E_NOINTERFACE);
    EXPECT_EQ(bound, nullptr);
    // WINDOWS exists on drive C, but the first item below the desktop has to be a drive.
    LPITEMIDLIST notADrive = ListOf({"WINDOWS"});
    EXPECT_EQ(Desktop()->BindToObject(notADrive, nullptr, IID_IShellFolder, &bound), E_INVALIDARG);
    EXPECT_EQ(NameOf(Desktop(), notADrive, SHGDN_FORPARSING), "<failed>");
    // Filled beforehand, so that the empty string afterwards shows the failed call cleared the
    // buffer.
    char path[MAX_PATH] = "untouched";
    EXPECT_FALSE(SHGetPathFromIDListA(notADrive, path));
    EXPECT_STREQ(path, "");
    for (LPITEMIDLIST list : {beta, notADrive}) Allocator()->Free(list);
    EXPECT_EQ(programs->Release(), 0u);
}

}  // namespace
}  // namespace w95::shell
