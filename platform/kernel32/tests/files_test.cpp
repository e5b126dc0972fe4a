/*
 * Runs the Win32 file calls against a test machine and checks four things after them: the return
 * value, the last error, the file pointer and what is left on disk. Most tests are tables of
 * cases, and each loop rebuilds its files first, so that a case does not depend on what the one
 * before it left. The files are set up and read back through the host helpers, while the call
 * under test goes through kernel32. The last error is shared by the calls of a thread, so it has
 * to be read before another call can replace it.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

// Set as the last error before each call: a call that succeeds leaves it there (unless
// the call sets NO_ERROR on purpose), one that fails replaces it with its reason.
constexpr DWORD kUntouched = 0xDEADBEEF;
// Each digit equals its own offset, so expected text shows where a call took effect: four bytes
// read at position 3 are "3456".
constexpr const char* kTenBytes = "0123456789";

class FilesTest : public w95::TestMachine {
protected:
    // Sharing covers reading and writing but not deletion, so a handle has to be closed before its
    // file is deleted or replaced. A failed open returns INVALID_HANDLE_VALUE unchecked and leaves
    // the last error for the caller to read.
    HANDLE Open(const char* path, DWORD access, DWORD disposition) {
        return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // The file pointer, as a program asks for it.
    static DWORD Position(HANDLE file) { return SetFilePointer(file, 0, nullptr, FILE_CURRENT); }
    // What a directory listing says of one file; none when it is not there.
    static std::optional<WIN32_FIND_DATAA> Find(const char* path) {
        WIN32_FIND_DATAA data;
        // The path is meant to be a plain name without wildcards, since just the first match is
        // returned. The name in the result has the spelling on disk, not the one asked for.
        HANDLE find = FindFirstFileA(path, &data);
        if (find == INVALID_HANDLE_VALUE) return std::nullopt;
        FindClose(find);
        return data;
    }
    // The names in a folder, as a listing spells them.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        // A missing folder gives the same empty list as an empty one, so a test that expects no
        // names has to create the folder first.
        if (find == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileA has already filled in the first entry, so it is used before the next is
        // asked for.
        do {
            std::string name = data.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }
    // Removes a file whatever its attributes.
    static void Remove(const char* path) {
        // DeleteFileA refuses a read-only file, so the attribute has to go first. Both results are
        // ignored because the file may well not be there.
        SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path);
    }
};

TEST_F(FilesTest, CreationDispositionsBehaveAsOnWindows) {
    const struct {
        DWORD disposition;
        bool exists;
        bool opens;
        // A successful open can still report something: CREATE_ALWAYS and OPEN_ALWAYS give
        // ERROR_ALREADY_EXISTS when they found a file, which is how a caller tells a new file from
        // an old one.
        DWORD error;
        const char* contentAfter;  // null: no file
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        DeleteFileA("C:\\CASE.TXT");
        if (c.exists) WriteHostFile("C:\\CASE.TXT", "old");
        // The lower-case path has to reach the file written as CASE.TXT, so the table also covers
        // lookup that ignores case.
        HANDLE file = Open("C:\\case.txt", GENERIC_READ | GENERIC_WRITE, c.disposition);
        // Read at once, before the checks and CloseHandle can change it. A plain success has to
        // give ERROR_SUCCESS even when DeleteFileA has just failed on a missing file, so the open
        // must clear the old error.
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << "disposition " << c.disposition << " exists " << c.exists;
        EXPECT_EQ(error, c.error) << "disposition " << c.disposition << " exists " << c.exists;
        // An open handle without delete sharing would make the DeleteFileA of the next round fail.
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(HostFileExists("C:\\CASE.TXT"), c.contentAfter != nullptr);
        if (c.contentAfter) {
            EXPECT_EQ(ReadHostFile("C:\\CASE.TXT"), c.contentAfter);
        }
    }
}

TEST_F(FilesTest, NewFilesKeepTheCaseTheyWereGiven) {
    HANDLE file = Open("C:\\WINDOWS\\Vadidi.Ini", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WIN32_FIND_DATAA data;
    // Asked for in capitals, the file is found all the same, and the listing answers with the
    // spelling used at creation.
    HANDLE find = FindFirstFileA("C:\\WINDOWS\\VADIDI.INI", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Vadidi.Ini");
    FindClose(find);
}

// Every move starts with the pointer at 6 in a file of ten bytes.
TEST_F(FilesTest, AMoveOfTheFilePointerLandsWhereAskedOrFailsAndLeavesItWhereItWas) {
    const struct {
        const char* what;
        LONG distance;
        std::optional<LONG> high;  // the high half passed in, none for a null pointer
        DWORD method;
        // The low 32 bits of the new position, or INVALID_SET_FILE_POINTER, which has the same
        // value as a valid low half of 0xFFFFFFFF.
        DWORD answer;
        DWORD error;
        DWORD positionAfter;
    } cases[] = {
        {"from the start", 4, {}, FILE_BEGIN, 4, NO_ERROR, 4},
        {"forward from here", 3, {}, FILE_CURRENT, 9, NO_ERROR, 9},
        {"back to the start from here", -6, {}, FILE_CURRENT, 0, NO_ERROR, 0},
        {"back from the end", -3, {}, FILE_END, 7, NO_ERROR, 7},
        {"back to the start from the end", -10, {}, FILE_END, 0, NO_ERROR, 0},
        {"past the end", 5, {}, FILE_END, 15, NO_ERROR, 15},
        {"before the start from here", -7, {}, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 6},
        {"before the start from the end", -11, {}, FILE_END, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 6},
        {"a negative distance from the start", -1, {}, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 6},
        {"an unknown method", 0, {}, 3, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 6},
        {"64 bits back from the end", -3, -1, FILE_END, 7, NO_ERROR, 7},
        {"64 bits before the start from here", -7, -1, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 6},
        // The low half of the answer is that of a failure: only NO_ERROR tells it apart.
        {"to the last byte below 4 GB", -1, 0, FILE_BEGIN, 0xFFFFFFFF, NO_ERROR, 0xFFFFFFFF},
    };
    WriteHostFile("C:\\DATA.BIN", kTenBytes);
    HANDLE file = Open("C:\\DATA.BIN", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    for (const auto& c : cases) {
        // Puts the pointer back to 6, because the earlier case may have left it elsewhere, for
        // instance at 15 after the move past the end.
        ASSERT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
        LONG high = c.high.value_or(0);
        SetLastError(kUntouched);
        // With a high half the distance is one 64-bit number: -1 and -3 together make -3, which
        // from the end at 10 gives 7. With a high half of 0, the low half -1 counts as unsigned
        // and gives 4294967295. Without a high half the distance is a signed 32-bit number.
        DWORD answer = SetFilePointer(file, c.distance, c.high ? &high : nullptr, c.method);
        // Success has to replace kUntouched with NO_ERROR, since the answer alone can look like a
        // failure. This is checked first because Position below moves the pointer by nothing and
        // so sets the last error again.
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
        // The high half is also an output. The successful positions here lie below 4 GB, so it
        // comes back as 0 even where -1 went in.
        if (c.high && c.error == NO_ERROR) {
            EXPECT_EQ(high, 0) << c.what;
        }
        EXPECT_EQ(Position(file), c.positionAfter) << c.what;
    }
    CloseHandle(file);
    // The pointer has stood at 15 and just below 4 GB by now; that alone must not lengthen the
    // file.
    EXPECT_EQ(ReadHostFile("C:\\DATA.BIN"), kTenBytes) << "moving the pointer writes nothing";
}

// Each case opens the ten bytes afresh, moves to its position and makes one call.
TEST_F(FilesTest, ReadsWritesAndNewEndsWorkAtThePointer) {
    enum class Call { kRead, kWrite, kSetEnd };
    constexpr DWORD kBoth = GENERIC_READ | GENERIC_WRITE;
    const struct {
        const char* what;
        DWORD access;
        DWORD position;
        Call call;
        const char* text;  // written, or expected to be read
        // Used by reads alone; a write takes its length from the text.
        DWORD toRead;
        bool succeeds;
        DWORD error;  // after the call
        DWORD positionAfter;
        DWORD sizeAfter;
        const char* contentAfter;  // null: the size is all that is defined
    } cases[] = {
        {"a read inside the file", kBoth, 3, Call::kRead, "3456", 4, true, kUntouched, 7, 10, kTenBytes},
        {"a read across the end is short", kBoth, 7, Call::kRead, "789", 8, true, kUntouched, 10, 10, kTenBytes},
        {"a read at the end reads nothing", kBoth, 10, Call::kRead, "", 4, true, kUntouched, 10, 10, kTenBytes},
        {"a read beyond the end reads nothing", kBoth, 14, Call::kRead, "", 4, true, kUntouched, 14, 10, kTenBytes},
        {"a write-only handle cannot read", GENERIC_WRITE, 3, Call::kRead, "", 4, false, ERROR_ACCESS_DENIED, 3, 10,
         kTenBytes},
        {"a write inside the file", kBoth, 4, Call::kWrite, "ab", 0, true, kUntouched, 6, 10, "0123ab6789"},
        {"a write across the end", kBoth, 9, Call::kWrite, "xyz", 0, true, kUntouched, 12, 12, "012345678xyz"},
        {"a write at the end", GENERIC_WRITE, 10, Call::kWrite, "!", 0, true, kUntouched, 11, 11, "0123456789!"},
        {"a read-only handle cannot write", GENERIC_READ, 4, Call::kWrite, "ab", 0, false, ERROR_ACCESS_DENIED, 4, 10,
         kTenBytes},
        {"a new end inside the file", kBoth, 5, Call::kSetEnd, "", 0, true, kUntouched, 5, 5, "01234"},
        {"a new end at the start", kBoth, 0, Call::kSetEnd, "", 0, true, kUntouched, 0, 0, ""},
        {"a new end at the end", kBoth, 10, Call::kSetEnd, "", 0, true, kUntouched, 10, 10, kTenBytes},
        {"a new end beyond the end", kBoth, 13, Call::kSetEnd, "", 0, true, kUntouched, 13, 13, nullptr},
        {"a read-only handle cannot set the end", GENERIC_READ, 5, Call::kSetEnd, "", 0, false, ERROR_ACCESS_DENIED, 5,
         10, kTenBytes},
    };
    for (const auto& c : cases) {
        WriteHostFile("C:\\DATA.BIN", kTenBytes);
        HANDLE file = Open("C:\\DATA.BIN", c.access, OPEN_EXISTING);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.what;
        ASSERT_EQ(SetFilePointer(file, static_cast<LONG>(c.position), nullptr, FILE_BEGIN), c.position) << c.what;

        std::string text = c.text;
        // A count that no case expects, so the checks below show that the call stored one,
        // including the 0 of a call that fails.
        DWORD done = 0xFFFF;
        // The longest read asks for 8 bytes, so a zero remains after whatever was read and the
        // buffer can be compared as a string.
        char buffer[16] = {};
        SetLastError(kUntouched);
        BOOL succeeded = FALSE;
        switch (c.call) {
        case Call::kRead: succeeded = ReadFile(file, buffer, c.toRead, &done, nullptr); break;
        case Call::kWrite:
            // Writing "xyz" at 9 replaces the last digit and adds two bytes, which makes the size
            // 12 and leaves the pointer at 12.
            succeeded = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
            break;
        // SetEndOfFile cuts or extends the file at the pointer and has no count to return, so
        // `done` is not checked for it.
        case Call::kSetEnd: succeeded = SetEndOfFile(file); break;
        }
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(succeeded != FALSE, c.succeeds) << c.what;
        if (c.call == Call::kRead) {
            // A short read is a success with a smaller count: 8 bytes asked for at 7 give "789"
            // and a count of 3. At or beyond the end the count is 0, and that is how a program
            // recognises the end of the file.
            EXPECT_EQ(done, text.size()) << c.what;
            EXPECT_EQ(std::string(buffer), text) << c.what;
        } else if (c.call == Call::kWrite) {
            EXPECT_EQ(done, c.succeeds ? text.size() : 0u) << c.what;
        }

        // A call that fails leaves the pointer alone, and so does setting the end. A read or write
        // moves it by the bytes transferred, not by those asked for.
        EXPECT_EQ(Position(file), c.positionAfter) << c.what;
        // Starts as something other than 0, so the check below proves that GetFileSize stored the
        // high half.
        DWORD high = 7;
        SetLastError(kUntouched);
        EXPECT_EQ(GetFileSize(file, &high), c.sizeAfter) << c.what;
        EXPECT_EQ(high, 0u) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << c.what << ": a size is told apart from a failure";
        CloseHandle(file);
        if (c.contentAfter) {
            EXPECT_EQ(ReadHostFile("C:\\DATA.BIN"), c.contentAfter) << c.what;
        }
    }
}

TEST_F(FilesTest, EveryCallOnAClosedHandleFailsWithInvalidHandle) {
    // The handle is closed at once and its stale value is used in the loop. A handle opened in
    // between could be given the same value, so the calls below must not open one.
    HANDLE file = Open("C:\\DATA.BIN", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    const struct {
        const char* call;
        // Returns true when the call reports failure in its own way: FALSE,
        // INVALID_SET_FILE_POINTER or INVALID_FILE_SIZE.
        std::function<bool(HANDLE)> fails;
    } calls[] = {
        {"ReadFile",
         [](HANDLE h) {
             char buffer[4];
             // Not 0 beforehand, so the lambda also proves that a failed read sets the count to 0.
             DWORD read = 7;
             return !ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read == 0;
         }},
        {"WriteFile",
         [](HANDLE h) {
             DWORD written = 7;
             return !WriteFile(h, "ab", 2, &written, nullptr) && written == 0;
         }},
        {"SetFilePointer",
         [](HANDLE h) { return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER; }},
        {"SetEndOfFile", [](HANDLE h) { return !SetEndOfFile(h); }},
        {"GetFileSize", [](HANDLE h) { return GetFileSize(h, nullptr) == INVALID_FILE_SIZE; }},
        {"FlushFileBuffers", [](HANDLE h) { return !FlushFileBuffers(h); }},
        {"GetFileInformationByHandle",
         [](HANDLE h) {
             BY_HANDLE_FILE_INFORMATION information;
             return !GetFileInformationByHandle(h, &information);
         }},
        {"CloseHandle", [](HANDLE h) { return !CloseHandle(h); }},
    };
    for (const auto& c : calls) {
        SetLastError(kUntouched);
        EXPECT_TRUE(c.fails(file)) << c.call;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.call;
    }
}

TEST_F(FilesTest, AccessModesAreEnforced) {
    WriteHostFile("C:\\RO.TXT", "x");
    HANDLE reader = Open("C:\\RO.TXT", GENERIC_READ, OPEN_EXISTING);
    DWORD written = 0;
    // The file itself may be written; the refusal comes from the access that was asked for when
    // the handle was opened.
    EXPECT_FALSE(WriteFile(reader, "y", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
}

TEST_F(FilesTest, ReadOnlyAttributeProtectsTheFile) {
    WriteHostFile("C:\\LOCKED.TXT", "keep");
    ASSERT_TRUE(SetFileAttributesA("C:\\LOCKED.TXT", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesA("C:\\LOCKED.TXT"),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Open("C:\\LOCKED.TXT", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("C:\\LOCKED.TXT"));
    // Replacing is allowed by the last argument, so the refusal comes from the read-only target
    // and not from its mere existence.
    EXPECT_FALSE(CopyFileA("C:\\CONFIG.SYS", "C:\\LOCKED.TXT", FALSE));
    EXPECT_EQ(ReadHostFile("C:\\LOCKED.TXT"), "keep");

    ASSERT_TRUE(SetFileAttributesA("C:\\LOCKED.TXT", FILE_ATTRIBUTE_NORMAL));
    // FILE_ATTRIBUTE_NORMAL stands for having no other attribute, so it is reported alone and
    // disappears once another one is set.
    EXPECT_EQ(GetFileAttributesA("C:\\LOCKED.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("C:\\LOCKED.TXT"));
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// C:\SRC\A.TXT ("alpha", written on 1 January 2000) copied to C:\DEST\B.TXT.
TEST_F(FilesTest, ACopyHasTheSourcesBytesTimeAndAttributesWithArchiveSet) {
    constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;
    constexpr DWORD kArchive = FILE_ATTRIBUTE_ARCHIVE;
    const struct {
        const char* what;
        DWORD sourceAttributes;
        const char* targetBefore;  // null: no target
        DWORD targetAttributes;
        BOOL failIfExists;
        bool copies;
        DWORD error;  // when it does not copy
        // After a copy, the source's attributes plus archive: hidden becomes hidden and archive,
        // while normal becomes archive alone. After a refusal, the attributes that the target had
        // before.
        DWORD attributesAfter;
        const char* contentAfter;
    } cases[] = {
        {"a file without attributes", FILE_ATTRIBUTE_NORMAL, nullptr, 0, TRUE, true, 0, kArchive, "alpha"},
        {"a hidden file", FILE_ATTRIBUTE_HIDDEN, nullptr, 0, TRUE, true, 0, FILE_ATTRIBUTE_HIDDEN | kArchive, "alpha"},
        {"a read-only file", kReadOnly, nullptr, 0, FALSE, true, 0, kReadOnly | kArchive, "alpha"},
        {"a system file to be backed up", FILE_ATTRIBUTE_SYSTEM | kArchive, nullptr, 0, TRUE, true, 0,
         FILE_ATTRIBUTE_SYSTEM | kArchive, "alpha"},
        {"over a file, when that may be", FILE_ATTRIBUTE_NORMAL, "old", FILE_ATTRIBUTE_NORMAL, FALSE, true, 0, kArchive,
         "alpha"},
        {"over a file, when that must fail", kArchive, "old", FILE_ATTRIBUTE_NORMAL, TRUE, false, ERROR_FILE_EXISTS,
         FILE_ATTRIBUTE_NORMAL, "old"},
        {"over a read-only file", kArchive, "old", kReadOnly, FALSE, false, ERROR_ACCESS_DENIED, kReadOnly, "old"},
    };
    CreateDirectoryA("C:\\SRC", nullptr);
    CreateDirectoryA("C:\\DEST", nullptr);
    for (const auto& c : cases) {
        // Remove is needed instead of DeleteFileA because the read-only case leaves both files
        // read-only.
        Remove("C:\\SRC\\A.TXT");
        Remove("C:\\DEST\\B.TXT");
        WriteHostFile("C:\\SRC\\A.TXT", "alpha");
        // A time well in the past, so a copy stamped with the moment of copying would not compare
        // equal.
        SetHostFileTime("C:\\SRC\\A.TXT", 946684800);
        // A newly written file carries the archive attribute. Setting the attributes outright
        // clears it where a case wants none, so archive on the target must come from the copy.
        ASSERT_TRUE(SetFileAttributesA("C:\\SRC\\A.TXT", c.sourceAttributes)) << c.what;
        if (c.targetBefore) {
            WriteHostFile("C:\\DEST\\B.TXT", c.targetBefore);
            ASSERT_TRUE(SetFileAttributesA("C:\\DEST\\B.TXT", c.targetAttributes)) << c.what;
        }

        SetLastError(kUntouched);
        BOOL copied = CopyFileA("C:\\SRC\\A.TXT", "C:\\DEST\\B.TXT", c.failIfExists);
        DWORD error = GetLastError();
        EXPECT_EQ(copied != FALSE, c.copies) << c.what;
        // The last error is compared for refused copies alone; the table makes no statement about
        // it after a success.
        if (!c.copies) {
            EXPECT_EQ(error, c.error) << c.what;
        }

        auto source = Find("C:\\SRC\\A.TXT");
        auto target = Find("C:\\DEST\\B.TXT");
        // Both listings are dereferenced below, so the case cannot go on without them.
        ASSERT_TRUE(source && target) << c.what;
        EXPECT_EQ(target->dwFileAttributes, c.attributesAfter) << c.what;
        EXPECT_EQ(GetFileAttributesA("C:\\DEST\\B.TXT"), c.attributesAfter) << c.what;
        EXPECT_EQ(ReadHostFile("C:\\DEST\\B.TXT"), c.contentAfter) << c.what;
        if (c.copies) {
            EXPECT_EQ(CompareFileTime(&target->ftLastWriteTime, &source->ftLastWriteTime), 0) << c.what;
        }
        EXPECT_EQ(GetFileAttributesA("C:\\SRC\\A.TXT"), c.sourceAttributes) << c.what << ": the source is untouched";
        EXPECT_EQ(ReadHostFile("C:\\SRC\\A.TXT"), "alpha") << c.what;
        // The whole folder is compared, so a temporary file left over from the copy would be
        // noticed as well as a missing target.
        EXPECT_EQ(Names("C:\\DEST"), std::vector<std::string>{"B.TXT"}) << c.what << ": nothing is left beside it";
    }
}

TEST_F(FilesTest, ACopyThatCannotBeMadeSaysWhyAndLeavesNothing) {
    // The folder has to exist and be empty, or the empty list checked after each case would prove
    // nothing.
    CreateDirectoryA("C:\\DEST", nullptr);
    WriteHostFile("C:\\A.TXT", "alpha");
    const struct {
        const char* what;
        const char* source;
        const char* target;
        DWORD error;
    } cases[] = {
        {"a missing source", "C:\\MISSING.TXT", "C:\\DEST\\B.TXT", ERROR_FILE_NOT_FOUND},
        {"a source in a missing folder", "C:\\NONE\\A.TXT", "C:\\DEST\\B.TXT", ERROR_PATH_NOT_FOUND},
        {"a folder as the source", "C:\\WINDOWS", "C:\\DEST\\B.TXT", ERROR_ACCESS_DENIED},
        {"a target in a missing folder", "C:\\A.TXT", "C:\\NONE\\B.TXT", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(kUntouched);
        EXPECT_FALSE(CopyFileA(c.source, c.target, FALSE)) << c.what;
        // ERROR_PATH_NOT_FOUND is for a missing folder on the way, on either side, and
        // ERROR_FILE_NOT_FOUND for a missing last name. A folder given as the source is
        // ERROR_ACCESS_DENIED.
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_TRUE(Names("C:\\DEST").empty()) << c.what;
    }
    // The copy into C:\NONE must not have created that folder.
    EXPECT_EQ(GetFileAttributesA("C:\\NONE"), INVALID_FILE_ATTRIBUTES);
}

// Each case starts from C:\A.TXT ("new") and, where it says so, C:\WINDOWS\B.TXT ("old").
TEST_F(FilesTest, AMoveRenamesTheFileOrFailsAndLeavesBothAsTheyWere) {
    constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;
    const struct {
        const char* what;
        std::optional<DWORD> flags;  // for MoveFileExA; none: MoveFileA
        const char* from;
        const char* to;
        DWORD sourceAttributes;
        const char* targetBefore;  // of C:\WINDOWS\B.TXT; null: none
        DWORD targetAttributes;
        bool moves;
        DWORD error;            // after the call
        // True after the change of spelling too, because a.Txt still answers to C:\A.TXT, and in
        // the missing-file case, where A.TXT takes no part.
        bool sourceRemains;     // C:\A.TXT is still found afterwards
        const char* nameFound;  // the listing's name at `to` afterwards
        DWORD attributesAfter;  // of the file at `to`
    } cases[] = {
        {"a new name in its folder",
         {},
         "C:\\A.TXT",
         "C:\\RENAMED.TXT",
         FILE_ATTRIBUTE_NORMAL,
         nullptr,
         0,
         true,
         kUntouched,
         false,
         "RENAMED.TXT",
         FILE_ATTRIBUTE_NORMAL},
        {"into another folder",
         {},
         "C:\\A.TXT",
         "C:\\WINDOWS\\B.TXT",
         FILE_ATTRIBUTE_HIDDEN,
         nullptr,
         0,
         true,
         kUntouched,
         false,
         "B.TXT",
         FILE_ATTRIBUTE_HIDDEN},
        {"a read-only file",
         {},
         "C:\\A.TXT",
         "C:\\WINDOWS\\B.TXT",
         kReadOnly,
         nullptr,
         0,
         true,
         kUntouched,
         false,
         "B.TXT",
         kReadOnly},
        {"a new spelling of its own name",
         {},
         "C:\\A.TXT",
         "C:\\a.Txt",
         FILE_ATTRIBUTE_NORMAL,
         nullptr,
         0,
         true,
         kUntouched,
         true,
         "a.Txt",
         FILE_ATTRIBUTE_NORMAL},
        {"onto a file",
         {},
         "C:\\A.TXT",
         "C:\\WINDOWS\\B.TXT",
         FILE_ATTRIBUTE_NORMAL,
         "old",
         FILE_ATTRIBUTE_NORMAL,
         false,
         ERROR_ALREADY_EXISTS,
         true,
         "B.TXT",
         FILE_ATTRIBUTE_NORMAL},
        {"onto a file without leave to replace it", 0, "C:\\A.TXT", "C:\\WINDOWS\\B.TXT", FILE_ATTRIBUTE_NORMAL, "old",
         FILE_ATTRIBUTE_NORMAL, false, ERROR_ALREADY_EXISTS, true, "B.TXT", FILE_ATTRIBUTE_NORMAL},
        {"with a flag it does not know", 0x8, "C:\\A.TXT", "C:\\WINDOWS\\B.TXT", FILE_ATTRIBUTE_NORMAL, "old",
         FILE_ATTRIBUTE_NORMAL, false, ERROR_INVALID_PARAMETER, true, "B.TXT", FILE_ATTRIBUTE_NORMAL},
        {"onto a read-only file", MOVEFILE_REPLACE_EXISTING, "C:\\A.TXT", "C:\\WINDOWS\\B.TXT", FILE_ATTRIBUTE_NORMAL,
         "old", kReadOnly, false, ERROR_ACCESS_DENIED, true, "B.TXT", kReadOnly},
        {"onto a file it may replace", MOVEFILE_REPLACE_EXISTING, "C:\\a.txt", "C:\\windows\\b.txt",
         FILE_ATTRIBUTE_NORMAL, "old", FILE_ATTRIBUTE_NORMAL, true, kUntouched, false, "B.TXT", FILE_ATTRIBUTE_NORMAL},
        {"a missing file",
         {},
         "C:\\MISSING.TXT",
         "C:\\WINDOWS\\B.TXT",
         FILE_ATTRIBUTE_NORMAL,
         nullptr,
         0,
         false,
         ERROR_FILE_NOT_FOUND,
         true,
         nullptr,
         0},
    };
    for (const auto& c : cases) {
        // These are the names that a case can leave behind. Lookup ignores case, so the first also
        // removes a.Txt.
        Remove("C:\\A.TXT");
        Remove("C:\\RENAMED.TXT");
        Remove("C:\\WINDOWS\\B.TXT");
        WriteHostFile("C:\\A.TXT", "new");
        ASSERT_TRUE(SetFileAttributesA("C:\\A.TXT", c.sourceAttributes)) << c.what;
        if (c.targetBefore) {
            WriteHostFile("C:\\WINDOWS\\B.TXT", c.targetBefore);
            ASSERT_TRUE(SetFileAttributesA("C:\\WINDOWS\\B.TXT", c.targetAttributes)) << c.what;
        }

        SetLastError(kUntouched);
        // No flags and flags of 0 are different cases: the first calls MoveFileA, the second
        // MoveFileExA without leave to replace. Both refuse an existing target with
        // ERROR_ALREADY_EXISTS.
        BOOL moved = c.flags ? MoveFileExA(c.from, c.to, *c.flags) : MoveFileA(c.from, c.to);
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(moved != FALSE, c.moves) << c.what;

        EXPECT_EQ(GetFileAttributesA("C:\\A.TXT") != INVALID_FILE_ATTRIBUTES, c.sourceRemains) << c.what;
        auto found = Find(c.to);
        ASSERT_EQ(found.has_value(), c.nameFound != nullptr) << c.what;
        // The missing-file case stops here. It has neither a moved file nor an earlier target, so
        // building the expected text below would start from a null pointer.
        if (!found) continue;
        // A move onto an existing file keeps that file's spelling: asked for b.txt, the listing
        // says B.TXT. A file moved to another spelling of its own name takes the new one.
        EXPECT_STREQ(found->cFileName, c.nameFound) << c.what;
        // A move carries the attributes over as they are and, unlike a copy, does not add archive.
        EXPECT_EQ(found->dwFileAttributes, c.attributesAfter) << c.what;
        std::string expected = c.moves ? "new" : c.targetBefore;
        EXPECT_EQ(ReadHostFile(c.to), expected) << c.what;
    }
}

TEST_F(FilesTest, ADeletionRemovesAFileButNoReadOnlyFileOrFolder) {
    const struct {
        const char* what;
        const char* path;
        DWORD attributes;  // of C:\DEL\F.TXT, written before each case
        bool deletes;
        DWORD error;  // after the call
        bool remains;
    } cases[] = {
        {"a file", "C:\\DEL\\F.TXT", FILE_ATTRIBUTE_NORMAL, true, kUntouched, false},
        {"a hidden system file", "C:\\DEL\\F.TXT", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true, kUntouched,
         false},
        {"a read-only file", "C:\\DEL\\F.TXT", FILE_ATTRIBUTE_READONLY, false, ERROR_ACCESS_DENIED, true},
        {"a folder", "C:\\DEL", FILE_ATTRIBUTE_NORMAL, false, ERROR_ACCESS_DENIED, true},
        {"a missing file", "C:\\DEL\\MISSING.TXT", FILE_ATTRIBUTE_NORMAL, false, ERROR_FILE_NOT_FOUND, false},
        {"a file in a missing folder", "C:\\NONE\\F.TXT", FILE_ATTRIBUTE_NORMAL, false, ERROR_PATH_NOT_FOUND, false},
    };
    // Made once for all cases; the folder case tries to delete it and must leave it for the cases
    // that follow.
    CreateDirectoryA("C:\\DEL", nullptr);
    for (const auto& c : cases) {
        Remove("C:\\DEL\\F.TXT");
        WriteHostFile("C:\\DEL\\F.TXT", "x");
        ASSERT_TRUE(SetFileAttributesA("C:\\DEL\\F.TXT", c.attributes)) << c.what;
        SetLastError(kUntouched);
        // Hidden and system do not protect a file from deletion, but read-only does. A folder is
        // refused whatever it holds, since DeleteFileA is for files.
        EXPECT_EQ(DeleteFileA(c.path) != FALSE, c.deletes) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(GetFileAttributesA(c.path) != INVALID_FILE_ATTRIBUTES, c.remains) << c.what;
    }
}

TEST_F(FilesTest, DirectoriesAreMadeAndRemovedWhenEmpty) {
    EXPECT_TRUE(CreateDirectoryA("C:\\NEWDIR", nullptr));
    EXPECT_FALSE(CreateDirectoryA("C:\\NEWDIR", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last part of a path is created, so missing parents are an error and are not made
    // along the way.
    EXPECT_FALSE(CreateDirectoryA("C:\\NO\\SUCH\\PARENT", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Even a file of no bytes makes the folder non-empty.
    WriteHostFile("C:\\NEWDIR\\F.TXT", "");
    EXPECT_FALSE(RemoveDirectoryA("C:\\NEWDIR"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFileA("C:\\NEWDIR\\F.TXT"));
    EXPECT_TRUE(RemoveDirectoryA("C:\\NEWDIR"));
    // CREATE_ALWAYS makes a missing file but not a missing folder, and the error names the path
    // rather than the file.
    EXPECT_EQ(CreateFileA("C:\\NOPE\\F.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, TempFileNamesAreUniqueAndCreated) {
    char first[MAX_PATH], second[MAX_PATH];
    // A unique number of 0 asks the call to pick the number and create the file. That file is what
    // keeps the second call from giving the same name.
    ASSERT_NE(GetTempFileNameA("C:\\WINDOWS\\TEMP", "QV", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA("C:\\WINDOWS\\TEMP", "QV", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);
    // Searching backwards from index 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(std::string(first).rfind("C:\\WINDOWS\\TEMP\\QV", 0), 0u) << first;
}

}  // namespace
