// Every operation that changes the history or the registry, cut at each of its writes,
// renames, fsyncs and unlinks on the data directory and the Windows folder in turn:
// killed there, and separately failed there as on a full disk. After each cut the data
// directory and the registry must still be whole, and a failed call must be reported.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "ControlObjectManager.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "TrackFile.h"
#include "snapshot_engine/component_errors.h"
#include "testing/cut_point.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

namespace fs = std::filesystem;

// Host paths (lower case) of the data directory and of the INI files and hives.
constexpr const char* kCutPaths = "mendwell/data/|/c/windows/";
// The import file written by WriteImportFile spells out this key and the next with their long root
// names, so a change here must be made there too.
constexpr const char* kMachineKey = "HKLM\\Software\\Sweep";
constexpr const char* kUserKey = "HKCU\\Software\\Sweep";
// Outcome::iniTexts runs parallel to this list: entry i there holds the texts of file i here.
const std::vector<const char*> kIniFiles{kWinIni, kSystemIni};
// Restore puts these back along with the data directory. An operation that writes some other file
// would carry its change from one cut run into the next, so a new operation may need an entry
// here. The position in the list is also the name of the saved copy, "0" to "3".
const std::vector<const char*> kSavedFiles{kWinIni, kSystemIni, "C:\\WINDOWS\\System.dat", "C:\\WINDOWS\\User.Dat"};

// The program name has two uses: Run picks the way to start the command by it, and Sweep passes it
// to the cut point. For "w95" the first argument is the subcommand and must be there, since Run
// takes it off the front.
struct Operation {
    std::string name;
    std::string program;  // "TIMELOOM" runs through `w95 run`, "w95" is the host command
    std::vector<std::string> args;
};

// What a whole run of an operation left, against which a cut run is judged.
struct Outcome {
    std::set<DWORD> kept;                            // snapshots there before and after
    // Before adds the first text and After the second. Problems accepts either one, so an
    // operation that leaves a file alone allows just the one text.
    std::vector<std::vector<std::string>> iniTexts;  // per INI file: its text before, after
    std::string result;                              // what the whole run left (Result)
};

// The operations swept, one test each.
constexpr int kOperations = 6;

// A cut run that reached its point adds one to points and one to either consistent or damaged, so
// points is the sum of those two. Independently of that it may add one to wrongSuccesses or to
// absorbed, but not to both.
struct Tally {
    int points = 0;
    int consistent = 0;
    int damaged = 0;
    int wrongSuccesses = 0;
    int absorbed = 0;  // failed calls after which the operation still did all of its work
};

// SetUp builds one starting state and saves it. Sweep then runs the operation whole to learn how
// many points it passes and what it leaves, and CutOnce runs it again from the saved state for
// each point and mode, judging what is left by the whole run.
class TimeloomCutSweepTest : public TimeloomMachine, public ::testing::WithParamInterface<int> {
protected:
    // Snapshots 1 to 3, a change to WIN.INI since the last, and a value in each hive.
    void SetUp() override {
        TimeloomMachine::SetUp();
        for (int version = 1; version <= 3; ++version) {
            // The operations name snapshots 1 and 2 literally, so the IDs handed out here are
            // pinned by the assertion below.
            ChangeFile(kWinIni, "[windows]\r\nversion=" + std::to_string(version) + "\r\n");
            ASSERT_EQ(Take(), static_cast<DWORD>(version));
        }
        // This makes the text differ from that of snapshot 1, so that restoring WIN.INI from it is
        // a visible change: version=4 goes back to version=1.
        ChangeFile(kWinIni, "[windows]\r\nversion=4\r\n");
        // "before" differs from the "after" of the set and the "imported" of the import, so Result
        // can tell a finished registry operation from one that did nothing.
        for (const char* key : {kMachineKey, kUserKey})
            ASSERT_EQ(W95("reg", {"set", key, "Name", "before"}).exitCode, 0) << key;
        WriteImportFile();
        // This comes last because later runs start from exactly what is saved here.
        Save();
    }
    void TearDown() override {
        fs::remove_all(SavedDir());
        TimeloomMachine::TearDown();
    }

    std::string ImportFile() const { return Root() + "/sweep.reg"; }

    // The array is built on each call because ImportFile depends on the machine's root. Its bound
    // is kOperations: one entry too many does not compile, but raising the constant without adding
    // an entry leaves an Operation with empty strings and no arguments.
    Operation OperationOf(int index) const {
        const Operation operations[kOperations] = {
            {"take", "TIMELOOM", {"take"}},
            {"delete 2", "TIMELOOM", {"--yes", "delete", "2"}},
            {"keep 2", "TIMELOOM", {"keep", "2"}},
            {"restore 1 WIN.INI", "TIMELOOM", {"--yes", "restore", "1", "WIN.INI"}},
            {"reg set", "w95", {"reg", "set", kMachineKey, "Name", "after"}},
            {"reg import", "w95", {"reg", "import", ImportFile()}},
        };
        return operations[index];
    }

    // Every cut kind over the operation; adds what it saw to the tally of its mode (kill,
    // ENOSPC, EIO).
    void Sweep(const Operation& operation, Tally (&tallies)[3]) {
        for (const char* op : {"write", "rename", "fsync", "unlink"}) {
            w95::CutPoint cut{op, 0, kCutPaths, operation.program};
            // The previous kind's last cut run has left its own state behind, and the whole run
            // must start from the saved one.
            Restore();
            Outcome outcome = Before();
            int nPoints = 0;
            {
                // The inner block ends the counting before After is called, because After runs
                // `w95 reg query` through Result, and those runs are no part of the operation.
                w95::ScopedCut counting(cut);
                w95::HostCommandResult whole = Run(operation);
                // A failed assertion returns from Sweep alone. The test body still goes on to
                // print and check the tallies gathered so far.
                ASSERT_EQ(whole.exitCode, 0) << operation.name << whole.out << whole.err;
                nPoints = counting.Reached();
            }
            After(outcome);
            // An unlink fails for want of space only on a damaged disk: those are killed only.
            std::vector<w95::CutMode> modes{w95::CutMode::kKill};
            if (std::string(op) != "unlink") modes.push_back(w95::CutMode::kNoSpace);
            // Write and rename are thus swept in two modes, fsync in three and unlink in one. If
            // the whole run passes 4 fsyncs, that makes 12 cut runs, while 4 unlinks make 4.
            if (std::string(op) == "fsync") modes.push_back(w95::CutMode::kIoError);
            // Points count from 1. The mode's enum value is the index into the tallies, so the
            // order of the enum must agree with kModes in the test body.
            for (w95::CutMode mode : modes)
                for (cut.at = 1, cut.mode = mode; cut.at <= nPoints; ++cut.at)
                    CutOnce(operation, cut, outcome, tallies[static_cast<int>(mode)]);
        }
    }

private:
    std::string SavedDir() const { return Root() + "/saved-state"; }
    std::string DataDir() const { return HostPath(kDataDir); }

    // The time is set after the copy, since writing the file gives it a new one. Every run thus
    // starts with the file times of the saved state, and a comparison by time comes out the same
    // each time.
    static void CopyKeepingTime(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::last_write_time(to, fs::last_write_time(from));
    }
    // The target is emptied first; copying over it would keep files that a cut run had created.
    // Neither directory may lie inside the other. Times are kept for files, not for directories.
    static void CopyTree(const fs::path& from, const fs::path& to) {
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            fs::path target = to / fs::relative(entry.path(), from);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                CopyKeepingTime(entry.path(), target);
        }
    }
    void Save() {
        CopyTree(DataDir(), fs::path(SavedDir()) / "data");
        for (size_t i = 0; i < kSavedFiles.size(); ++i)
            CopyKeepingTime(HostPath(kSavedFiles[i]), fs::path(SavedDir()) / std::to_string(i));
    }
    // This is the mirror of Save and depends on the same order of kSavedFiles, because the saved
    // copies are known by their index alone.
    void Restore() {
        CopyTree(fs::path(SavedDir()) / "data", DataDir());
        for (size_t i = 0; i < kSavedFiles.size(); ++i)
            CopyKeepingTime(fs::path(SavedDir()) / std::to_string(i), HostPath(kSavedFiles[i]));
    }
    void WriteImportFile() const {
        // Binary mode keeps the \r\n pairs below as they are written.
        std::FILE* file = std::fopen(ImportFile().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // One import changes both hives, so a cut can also fall after the first has changed and
        // before the second has.
        std::fputs(
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Sweep]\r\n\"Name\"=\"imported\"\r\n"
            "\"Added\"=dword:00000001\r\n\r\n[HKEY_CURRENT_USER\\Software\\Sweep]\r\n\"Name\"=\"imported\"\r\n",
            file);
        std::fclose(file);
    }

    // With {"reg", "set", ...} the call becomes W95("reg", {"set", ...}); Timeloom gets its
    // arguments unchanged.
    w95::HostCommandResult Run(const Operation& operation) const {
        if (operation.program == "w95") {
            std::vector<std::string> args(operation.args.begin() + 1, operation.args.end());
            return W95(operation.args[0], args);
        }
        return Timeloom(operation.args);
    }

    // At this stage kept holds all the snapshots there are; After narrows it down. The outcome
    // cannot be used for judging until both have run.
    Outcome Before() const {
        Outcome outcome;
        outcome.kept = SnapshotIDs();
        for (const char* ini : kIniFiles) outcome.iniTexts.push_back({ReadHostFile(ini)});
        return outcome;
    }
    // Only snapshots present on both sides must survive a cut. From {1, 2, 3}, a deletion that
    // leaves {1, 3} gives kept {1, 3}, so a cut one may leave snapshot 2 or not; a take that
    // leaves {1, 2, 3, 4} gives {1, 2, 3}, so the new one may be absent.
    void After(Outcome& outcome) const {
        std::set<DWORD> after = SnapshotIDs(), kept;
        std::set_intersection(outcome.kept.begin(), outcome.kept.end(), after.begin(), after.end(),
                              std::inserter(kept, kept.end()));
        outcome.kept = kept;
        for (size_t i = 0; i < kIniFiles.size(); ++i) outcome.iniTexts[i].push_back(ReadHostFile(kIniFiles[i]));
        outcome.result = Result();
    }

    // What an operation leaves that a user sees: the snapshots shown and what each
    // holds, the INI files, and the values under the test's keys. A failed call that
    // changes none of it (a scratch file, a convenience copy) took nothing from the work.
    std::string Result() const {
        std::string result;
        CSnapshotFile list(kDataDir);
        tagSNAPSHOTINFO info;
        DWORD dwPos = 0;
        // If the list does not open, the text has no snapshot lines and so differs from that of a
        // whole run that had some.
        if (list.Open(CFileManager::MODE_READ))
            for (int bMore = list.GetFirst(&info, &dwPos); bMore; bMore = list.GetNext(&info, &dwPos)) {
                // Snapshots with this status are left out as not visible, the same test as in
                // Problems.
                if (info.wVirtualStatus == 1) continue;
                result += "snapshot " + std::to_string(info.dwObjectID) + ":";
                CSnapComponentFile file((std::string(kDataDir) + info.szLocation + "\\QVCOMP.DAT").c_str());
                tagSNAPCOMPONENTINFO component;
                DWORD dwAt = 0;
                if (file.Open(CFileManager::MODE_READ))
                    for (int bAny = file.GetFirst(&component, &dwAt); bAny; bAny = file.GetNext(&component, &dwAt))
                        result += " " + std::to_string(component.dwObjectID) + "/" +
                                  std::to_string(component.byFileExist) + "/" + component.szBackupLocation;
                result += "\n";
            }
        for (const char* ini : kIniFiles) result += ReadHostFile(ini);
        for (const char* key : {kMachineKey, kUserKey}) result += W95("reg", {"query", key}).out;
        return result;
    }

    // Unlike Result, this includes snapshots whose virtual status is 1. A list that does not open
    // gives an empty set.
    std::set<DWORD> SnapshotIDs() const {
        std::set<DWORD> ids;
        CSnapshotFile list(kDataDir);
        if (!list.Open(CFileManager::MODE_READ)) return ids;
        tagSNAPSHOTINFO info;
        DWORD dwPos = 0;
        for (int bMore = list.GetFirst(&info, &dwPos); bMore; bMore = list.GetNext(&info, &dwPos))
            ids.insert(info.dwObjectID);
        return ids;
    }

    // Runs the operation once with one cut and judges two things separately: whether the call's
    // failure was reported, and whether the state left is whole. One run can therefore fail the
    // test twice.
    void CutOnce(const Operation& operation, const w95::CutPoint& cut, const Outcome& outcome, Tally& tally) {
        const bool bFails = cut.mode != w95::CutMode::kKill;
        const std::string where = operation.name + ": " + (bFails ? "failed " : "killed at ") + cut.op + " " +
                                  std::to_string(cut.at) + (cut.mode == w95::CutMode::kIoError ? " (EIO)" : "");
        Restore();
        w95::HostCommandResult result;
        {
            // The cut ends with this block, so that Result, Problems and the next take below run
            // undisturbed.
            w95::ScopedCut cutting(cut);
            result = Run(operation);
            // A run that took another path and never came to the point is no cut.
            if (cutting.Reached() < cut.at) return;
        }
        ++tally.points;
        // A killed program can say nothing, so its exit code is enough. After a failed call a
        // message is required as well: exit code 1 with an empty standard error passes for a kill
        // but not for ENOSPC.
        const bool bReported = result.exitCode != 0 && !(bFails && result.err.empty());
        // Success after a failed call is accepted only if the result equals that of the whole run.
        // A killed run that exits with 0 is never accepted, nor is a failure without a message.
        if (!bReported && bFails && result.exitCode == 0 && Result() == outcome.result) {
            ++tally.absorbed;
        } else if (!bReported) {
            ++tally.wrongSuccesses;
            ADD_FAILURE() << where << ": reported success\n" << result.out << result.err;
        }
        // This must come before the take below, which would add a snapshot and change the very
        // files being judged.
        std::vector<std::string> problems = Problems(outcome);
        w95::HostCommandResult next = Timeloom({"take"});
        // A state can look whole and still block further work, so a take that fails counts as
        // damage too.
        if (next.exitCode != 0) problems.push_back("the next take fails: " + next.out + next.err);
        if (problems.empty()) {
            ++tally.consistent;
            return;
        }
        ++tally.damaged;
        std::string text;
        for (const std::string& problem : problems) text += "\n  " + problem;
        ADD_FAILURE() << where << " left:" << text << "\n" << result.out << result.err;
    }

    // Whatever makes the data directory, the hives or the INI files unusable, or shows
    // that something there before was lost.
    std::vector<std::string> Problems(const Outcome& outcome) const {
        std::vector<std::string> problems;
        CSnapshotFile list(kDataDir);
        // The other checks start from the snapshot list, so without it there is nothing more to
        // judge.
        if (!list.Open(CFileManager::MODE_READ)) return {"QVSNAPS.DAT does not open"};
        // The highest IDs found in use, raised step by step from the list, the catalogues, the
        // directories and the track file. The counters are compared with them only after all of
        // these have been read.
        DWORD dwLastSnapshot = 0, dwLastObject = 0;
        tagSNAPSHOTINFO info;
        DWORD dwPos = 0;
        std::set<DWORD> ids, visible;
        for (int bMore = list.GetFirst(&info, &dwPos); bMore; bMore = list.GetNext(&info, &dwPos)) {
            ids.insert(info.dwObjectID);
            if (info.wVirtualStatus != 1) visible.insert(info.dwObjectID);
            dwLastSnapshot = std::max(dwLastSnapshot, info.dwObjectID);
            CatalogueProblems(info, dwLastObject, problems);
        }
        // All listed IDs count here, including those not visible: a kept snapshot must have its
        // record, whatever its status.
        for (DWORD dwID : outcome.kept)
            if (!ids.count(dwID)) problems.push_back("snapshot " + std::to_string(dwID) + " is lost");
        // A directory without a record in the list still occupies its number. If the list ends at
        // 3 but 00000004.QVS exists, the last snapshot in use is 4, and the counter must stand at
        // 5 or more.
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.path().extension() == ".QVS")
                dwLastSnapshot = std::max<DWORD>(dwLastSnapshot, std::stoul(entry.path().stem().string()));
        CTrackFile tracked(kDataDir);
        tagTRACKINFO track;
        if (!tracked.Open(CFileManager::MODE_READ)) problems.push_back("QVTRACK.DAT does not open");
        // The assignment yields dwPos itself, so its address can be passed on and the position
        // left by the snapshot loop is cleared in the same step.
        for (int bMore = tracked.GetFirst(&track, &(dwPos = 0)); bMore; bMore = tracked.GetNext(&track, &dwPos))
            dwLastObject = std::max(dwLastObject, track.dwObjectID);
        CounterProblems(CONTROL_TAG_SHOT, dwLastSnapshot, problems);
        CounterProblems(CONTROL_TAG_COMP, dwLastObject, problems);

        // The checks above read the files directly; from here on the programs themselves must be
        // able to use them.
        w95::HostCommandResult listed = Timeloom({"list"});
        if (listed.exitCode != 0) problems.push_back("list fails: " + listed.err);
        for (DWORD dwID : visible) {
            w95::HostCommandResult shown = Timeloom({"show", std::to_string(dwID)});
            if (shown.exitCode != 0) problems.push_back("show " + std::to_string(dwID) + " fails: " + shown.err);
        }
        for (const char* key : {kMachineKey, kUserKey}) {
            // Only readability is checked, as a cut run may rightly leave the old value or the new
            // one.
            w95::HostCommandResult queried = W95("reg", {"query", key, "Name"});
            if (queried.exitCode != 0) problems.push_back(std::string(key) + " cannot be read: " + queried.err);
        }
        for (size_t i = 0; i < kIniFiles.size(); ++i) {
            const std::vector<std::string>& texts = outcome.iniTexts[i];
            // A file cut halfway through a write matches neither text.
            if (std::find(texts.begin(), texts.end(), ReadHostFile(kIniFiles[i])) == texts.end())
                problems.push_back(std::string(kIniFiles[i]) + " is neither as before nor as after");
        }
        return problems;
    }
    // The snapshot's catalogue, and the backups it names.
    void CatalogueProblems(const tagSNAPSHOTINFO& info, DWORD& dwLastObject, std::vector<std::string>& problems) const {
        const std::string snapshot = "snapshot " + std::to_string(info.dwObjectID);
        const std::string catalogue = std::string(kDataDir) + info.szLocation + "\\QVCOMP.DAT";
        CSnapComponentFile file(catalogue.c_str());
        // A catalogue that cannot be read ends the check of this snapshot, and its object IDs do
        // not raise dwLastObject.
        if (!file.Open(CFileManager::MODE_READ)) {
            problems.push_back(snapshot + ": its catalogue does not open");
            return;
        }
        tagSNAPCOMPONENTINFO component;
        DWORD dwPos = 0;
        for (int bMore = file.GetFirst(&component, &dwPos); bMore; bMore = file.GetNext(&component, &dwPos)) {
            // This stands before the filter below because records without a backup file use up an
            // object ID as well.
            dwLastObject = std::max(dwLastObject, DWORD{component.dwObjectID});
            if (component.byFileExist != 1 || component.wObjectType == COMP_TYPE_REGISTRY) continue;
            char name[16];
            // Object 17 gives 00000017.QVB. Even a ten-digit ID makes 14 characters, which fit the
            // buffer with their terminator.
            std::snprintf(name, sizeof name, "%08lu.QVB", static_cast<unsigned long>(component.dwObjectID));
            // The directory comes from the component, not from the snapshot, so a backup that lies
            // in another snapshot's directory is looked for there.
            if (!fs::is_regular_file(fs::path(DataDir()) / component.szBackupLocation / name))
                problems.push_back(snapshot + ": backup " + component.szBackupLocation + "/" + name + " is missing");
        }
    }
    // The tag set in the record selects the counter to read. The next ID must lie above the last
    // one used: with IDs in use up to 3, a counter at 3 is a problem and one at 4 is not.
    void CounterProblems(DWORD dwTag, DWORD dwLastUsed, std::vector<std::string>& problems) const {
        CControlFile control(kDataDir);
        tagCONTROLINFO record = {};
        record.dwTag = dwTag;
        if (!control.Open(CFileManager::MODE_READ) || !control.GetObjectInfo(&record))
            problems.push_back("QVCONTRL.DAT has no readable counter " + std::to_string(dwTag));
        else if (record.dwNextID <= dwLastUsed)
            problems.push_back("counter " + std::to_string(dwTag) + " hands out " + std::to_string(record.dwNextID) +
                               ", in use up to " + std::to_string(dwLastUsed));
    }
};

TEST_P(TimeloomCutSweepTest, EveryCutLeavesAWholeStateAndEveryFailedCallIsReported) {
    const Operation operation = OperationOf(GetParam());
    const char* const kModes[] = {"kill", "ENOSPC", "EIO"};
    Tally tallies[3];
    Sweep(operation, tallies);
    // Expectations rather than assertions, so that all three modes are printed. An operation that
    // makes no fsync shows 0 cut points for EIO, as only fsyncs are failed that way.
    for (int mode = 0; mode < 3; ++mode) {
        const Tally& tally = tallies[mode];
        std::printf("%-18s %-6s cut points %4d, consistent %4d, damaged %d, wrong successes %d, absorbed %d\n",
                    operation.name.c_str(), kModes[mode], tally.points, tally.consistent, tally.damaged,
                    tally.wrongSuccesses, tally.absorbed);
        EXPECT_EQ(tally.damaged, 0) << kModes[mode];
        EXPECT_EQ(tally.wrongSuccesses, 0) << kModes[mode];
    }
}

// The range excludes its end, so the parameters are the indices 0 to 5 that OperationOf accepts.
INSTANTIATE_TEST_SUITE_P(EveryOperation, TimeloomCutSweepTest, ::testing::Range(0, kOperations));

}  // namespace
}  // namespace timeloom_test
