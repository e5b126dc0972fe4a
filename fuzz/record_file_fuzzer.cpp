// DATBOX32's record files: whatever a data file holds, walking it, finding, changing and
// removing its records and handing out counters stay within its records, and a walk
// sees as many records as the file counts.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "ControlObjectManager.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "TrackFile.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"

namespace {

constexpr const char* kDataDirectory = "C:\\QVDATA\\";

// The ID a record is found by.
template <typename Record>
DWORD KeyOf(const Record& record) {
    return record.dwObjectID;
}
// Control records are found by their tag; as a non-template, this overload wins over the one
// above.
DWORD KeyOf(const tagCONTROLINFO& record) {
    return record.dwTag;
}

// Writes the bytes as the data file, then holds the file class to them: a damaged file must stay
// untouched, any other must count, walk, change, remove and add back consistently. A file that
// does not open ends the exercise without a check.
template <typename File, typename Record>
void ExerciseRecords(const char* fileName, const std::vector<BYTE>& contents) {
    std::string path = std::string(kDataDirectory) + fileName;
    w95::fuzz::WriteMachineFile(path.c_str(), contents.data(), contents.size());
    File file(kDataDirectory);
    if (!file.Open(CFileManager::MODE_READWRITE)) return;

    DWORD total = file.GetTotalRecords();
    std::vector<Record> records;
    Record record;
    DWORD position = 0;
    // The walk goes through the base class with a plain buffer and its size.
    CFileManager& plainFile = file;
    if (file.GetErrorCode() == ERROR_FILE_CORRUPT) {
        // A damaged file is neither read nor written over.
        FUZZ_CHECK(total == 0);
        FUZZ_CHECK(!plainFile.GetFirst(&record, sizeof record, &position));
        FUZZ_CHECK(!file.Remove(0));
        FUZZ_CHECK(w95::fuzz::ReadMachineFile(path.c_str()) ==
                   std::string(reinterpret_cast<const char*>(contents.data()), contents.size()));
        return;
    }
    FUZZ_CHECK(total == contents.size() / sizeof(Record));
    for (int found = plainFile.GetFirst(&record, sizeof record, &position); found;
         found = plainFile.GetNext(&record, sizeof record, &position))
        records.push_back(record);
    FUZZ_CHECK(records.size() == total);
    if (records.empty()) return;

    Record wanted = records.back();
    FUZZ_CHECK(file.GetObjectInfo(&wanted));
    FUZZ_CHECK(file.Update(&wanted));
    // Exactly one record must go and come back, even when others share its ID: a count of 3
    // becomes 2, then 3 again.
    FUZZ_CHECK(file.Remove(KeyOf(wanted)));
    FUZZ_CHECK(file.GetTotalRecords() == total - 1);
    FUZZ_CHECK(file.Add(&wanted));
    FUZZ_CHECK(file.GetTotalRecords() == total);
}

// The manager starts once the File object is gone, and also when the file was refused or damaged,
// so its counters must cope with any contents.
void ExerciseControl(const std::vector<BYTE>& contents) {
    ExerciseRecords<CControlFile, tagCONTROLINFO>("QVCONTRL.DAT", contents);
    CControlObjectManager manager(kDataDirectory);
    for (DWORD tag : {CONTROL_TAG_SHOT, CONTROL_TAG_SCOU, CONTROL_TAG_REST, CONTROL_TAG_COMP}) {
        manager.GetFrequency(tag);
        manager.GetEndNo(tag);
        // Whatever counter the file holds, a new ID must stay within the limit.
        DWORD id = manager.GenerateNewID(tag);
        FUZZ_CHECK(id <= CONTROL_MAX_ID);
    }
    manager.CreateControlRecords();
    manager.SetEndNo(CONTROL_TAG_SCOU, 30);
    manager.IsControlFileEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The number comes from the end of the input and the bytes before it become the file: a last
    // byte of 6 gives 6 % 4 = 2, the component file. An empty input gives 0 and an empty snapshot
    // file.
    int kind = input.ConsumeIntegralInRange(0, 3);
    std::vector<BYTE> contents = input.ConsumeRemainingBytes<BYTE>();
    switch (kind) {
    case 0: ExerciseRecords<CSnapshotFile, tagSNAPSHOTINFO>("QVSNAPS.DAT", contents); break;
    case 1: ExerciseRecords<CTrackFile, tagTRACKINFO>("QVTRACK.DAT", contents); break;
    case 2: ExerciseRecords<CSnapComponentFile, tagSNAPCOMPONENTINFO>("QVCOMP.DAT", contents); break;
    default: ExerciseControl(contents); break;
    }
    return 0;
}
