// A damaged record file (cut inside a record, or holding a record no writer would have
// written) is reported as damaged by every operation, is never read as fewer or other
// records, and is never written over; Create starts it anew.
#include <cstring>
#include <functional>

#include <win32/kernel.h>

#include "TrackFile.h"
#include "datbox_test.h"

namespace datbox_test {
namespace {

using IDs = std::vector<DWORD>;

// Damages record files in various ways and expects the file classes to refuse them without
// changing a byte. Each test writes a file from the host and passes it to ExpectRefusedWhole,
// which runs the operations one after another on one open file object and looks at the error code
// after each. That helper ends by creating the file anew, so the damaged bytes have to be written
// again before every call. The cases cover files cut inside a record as well as files of the right
// length with impossible contents.
class DamagedFileTest : public DatboxTest {
protected:
    // Every operation of the file fails with ERROR_FILE_CORRUPT and leaves its bytes.
    template <class File, class Record>
    void ExpectRefusedWhole(const char* windowsPath, const Record& added) {
        // Taken before any operation runs, so that the comparison after the loop covers the whole
        // series.
        const std::string before = ReadHostFile(windowsPath);
        File file(windowsPath);
        ASSERT_TRUE(file.Open(CFileManager::MODE_READWRITE)) << "opening reads nothing";
        Record record = added;
        DWORD pos = 0;
        // The calls answer 0 on failure, so they fit one signature. GetTotalRecords also answers 0
        // for an empty file, which is why the loop checks the error code too.
        const std::vector<std::pair<const char*, std::function<int()>>> operations = {
            {"GetTotalRecords", [&] { return static_cast<int>(file.GetTotalRecords()); }},
            {"GetFirst", [&] { return file.GetFirst(&record, &pos); }},
            {"GetObjectInfo", [&] { return file.GetObjectInfo(&record); }},
            {"Add", [&] { return file.Add(&added); }},
            {"Update", [&] { return file.Update(&added); }},
            {"Remove", [&] { return file.Remove(DWORD{added.dwObjectID}); }},
            {"RemoveAll", [&] { return file.RemoveAll(); }},
        };
        for (const auto& [name, operation] : operations) {
            EXPECT_EQ(operation(), 0) << name;
            EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_FILE_CORRUPT)) << name;
        }
        EXPECT_EQ(ReadHostFile(windowsPath), before) << "nothing was written over it";
        // Create is the way out of the damage: it drops the old contents, so the record added next
        // is the only one counted.
        ASSERT_TRUE(file.Create(CFileManager::MODE_READWRITE));
        EXPECT_TRUE(file.Add(&added)) << file.GetErrorCode();
        EXPECT_EQ(file.GetTotalRecords(), 1u);
    }

    static std::string Bytes(const void* record, size_t size) {
        return std::string(static_cast<const char*>(record), size);
    }
};

TEST_F(DamagedFileTest, ASnapshotListCutInsideARecordIsDamaged) {
    // Cut anywhere but at a record's end, even where a whole record of ID 77 seems to begin.
    std::string tail(100, 'x');
    // 0x4D is 77 in the low byte of a little-endian DWORD. The operations below look for ID 77
    // too, so a search that ran into the fragment could take it for a match.
    std::memcpy(tail.data(), "\x4D\0\0\0", 4);
    // The leftovers are 100 bytes, a single byte, and one byte less than a whole record, which
    // covers both edges of the length check.
    for (const std::string& cut : {tail, std::string(1, '\0'), std::string(sizeof(tagSNAPSHOTINFO) - 1, '\0')}) {
        WriteSnapshots({1, 2}, cut);
        ExpectRefusedWhole<CSnapshotFile>(kSnapshotFile, Snapshot(77));
    }
    // Here no sound record stands before the damage, so the refusal cannot depend on having read
    // one first.
    WriteHostFile(kSnapshotFile, std::string(57, 'x'));
    ExpectRefusedWhole<CSnapshotFile>(kSnapshotFile, Snapshot(77));
}

TEST_F(DamagedFileTest, ASnapshotRecordNoWriterWritesMakesTheListDamaged) {
    struct Case {
        const char* what;
        std::function<void(tagSNAPSHOTINFO&)> damage;
    };
    // The first case clears the whole record; the others spoil one field of an otherwise sound
    // record, so each check is tested alone.
    const Case cases[] = {
        {"zeros", [](tagSNAPSHOTINFO& r) { std::memset(&r, 0, sizeof r); }},
        {"no ID", [](tagSNAPSHOTINFO& r) { r.dwObjectID = 0; }},
        {"a description without its end",
         [](tagSNAPSHOTINFO& r) { std::memset(r.szDescription, 'D', sizeof r.szDescription); }},
        {"a location without its end", [](tagSNAPSHOTINFO& r) { std::memset(r.szLocation, 'L', sizeof r.szLocation); }},
        {"no location", [](tagSNAPSHOTINFO& r) { r.szLocation[0] = '\0'; }},
    };
    for (const Case& c : cases) {
        tagSNAPSHOTINFO damaged = Snapshot(2);
        c.damage(damaged);
        tagSNAPSHOTINFO first = Snapshot(1), third = Snapshot(3);
        // The length is an exact multiple of the record size, so the damage shows in the contents
        // alone. Sound records on both sides make sure that the bad one is neither skipped nor
        // taken for the end of the list.
        WriteHostFile(kSnapshotFile,
                      Bytes(&first, sizeof first) + Bytes(&damaged, sizeof damaged) + Bytes(&third, sizeof third));
        SCOPED_TRACE(c.what);
        ExpectRefusedWhole<CSnapshotFile>(kSnapshotFile, Snapshot(4));
    }
}

TEST_F(DamagedFileTest, ATrackRecordNoWriterWritesMakesTheTrackFileDamaged) {
    constexpr const char* kTrackFile = "C:\\DATA\\QVTRACK.DAT";
    auto tracked = [](DWORD id) {
        tagTRACKINFO record = {};
        record.dwObjectID = id;
        // Type 2 is an accepted type; the cases below try 0 and 5 as types that must be refused.
        record.wObjectType = 2;
        std::strcpy(record.szFileName, "C:\\WINDOWS\\WIN.INI");
        std::strcpy(record.szFileDescription, "Windows Initialization File");
        return record;
    };
    struct Case {
        const char* what;
        std::function<void(tagTRACKINFO&)> damage;
    };
    const Case cases[] = {
        {"zeros", [](tagTRACKINFO& r) { std::memset(&r, 0, sizeof r); }},
        {"no ID", [](tagTRACKINFO& r) { r.dwObjectID = 0; }},
        {"type 0", [](tagTRACKINFO& r) { r.wObjectType = 0; }},
        {"type 5", [](tagTRACKINFO& r) { r.wObjectType = 5; }},
        {"no file name", [](tagTRACKINFO& r) { r.szFileName[0] = '\0'; }},
        {"a file name without its end", [](tagTRACKINFO& r) { std::memset(r.szFileName, 'F', sizeof r.szFileName); }},
        {"a description without its end",
         [](tagTRACKINFO& r) { std::memset(r.szFileDescription, 'D', sizeof r.szFileDescription); }},
    };
    for (const Case& c : cases) {
        tagTRACKINFO damaged = tracked(3);
        c.damage(damaged);
        tagTRACKINFO first = tracked(1);
        // The damaged record comes last, so an operation that stopped at the sound first one would
        // miss it.
        WriteHostFile(kTrackFile, Bytes(&first, sizeof first) + Bytes(&damaged, sizeof damaged));
        SCOPED_TRACE(c.what);
        ExpectRefusedWhole<CTrackFile>(kTrackFile, tracked(9));
    }
    tagTRACKINFO whole = tracked(1);
    // Keeps the first 200 bytes of one sound record, so here the length is wrong and not a field.
    WriteHostFile(kTrackFile, Bytes(&whole, sizeof whole).substr(0, 200));
    ExpectRefusedWhole<CTrackFile>(kTrackFile, tracked(9));
}

TEST_F(DamagedFileTest, SoundFilesOfEveryKindStillRead) {
    WriteSnapshots({1, 2, 3});
    CSnapshotFile snapshots(kDataDirectory);
    ASSERT_TRUE(snapshots.Open(CFileManager::MODE_READ));
    EXPECT_EQ(WalkIDs(snapshots), (IDs{1, 2, 3}));
    // The file is emptied while the object stays open; the count of 0 that follows shows that the
    // records are read afresh and not remembered from the walk.
    WriteHostFile(kSnapshotFile, "");
    EXPECT_EQ(snapshots.GetTotalRecords(), 0u);
    EXPECT_EQ(snapshots.GetErrorCode(), 0u) << "an empty file is no damaged one";
}

}  // namespace
}  // namespace datbox_test
