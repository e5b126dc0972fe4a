// `w95 reg`: the registry of a machine from the host, and REGEDIT4 export and import.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include "testing/test_machine.h"
#include "tools/w95/machine_builder.h"
#include "tools/w95/reg_command.h"

namespace w95 {
namespace {

// What one call of RunRegCommand gave back. In these tests code 0 is success, 1 is a request that
// could not be carried out on the registry or its import file, and 2 is a bad command line or a
// missing machine.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class RegCommandTest : public TestMachine {
protected:
    // Runs the command inside the test process with string streams for its output. An empty root
    // stands for the fixture's own machine, so a test that needs a truly empty root has to call
    // RunRegCommand itself.
    Outcome Reg(const std::vector<std::string>& args, const std::string& root = "") {
        std::ostringstream out, err;
        int code = RunRegCommand(root.empty() ? Root() : root, args, out, err);
        return {code, out.str(), err.str()};
    }

    std::string WriteTextFile(const std::string& name, const std::string& text) {
        std::string path = Root() + "/" + name;
        // Binary mode keeps \r\n and \n exactly as given, and the unnamed stream is closed before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A machine whose hives start empty, for exports that hold only what was imported.
    std::string EmptyMachine(const std::string& suffix) {
        // The suffix is added to the folder name, so the new machine lies beside Root() and not
        // inside it. The caller removes it.
        std::string root = Root() + suffix;
        std::string error;
        EXPECT_TRUE(CreateMachine(root, MachineOptions(), error)) << error;
        std::filesystem::remove(root + "/C/WINDOWS/System.dat");
        std::filesystem::remove(root + "/C/WINDOWS/User.Dat");
        return root;
    }
};

// Writes through the short root name and reads through the long one, so both must lead to the same
// key. The values pile up in that key, and each query asks for one by name; an empty name is the
// default value, shown as @.
TEST_F(RegCommandTest, SetThenQueryEveryTypeInExportNotation) {
    struct Case {
        std::vector<std::string> set;
        std::string line;
    };
    // Data are shown with their terminators: %WINDIR% is eight bytes and a 00, and the strings a
    // and bc become 61,00,62,63,00 with one more 00 to end the list. Decimal 10 turns into
    // 0000000a. Binary digits may come in pairs, in several arguments or in one run. The -- lets
    // the text after it begin with a dash.
    const Case cases[] = {
        {{"Text", "C:\\WINDOWS \"x\""}, "\"Text\"=\"C:\\\\WINDOWS \\\"x\\\"\""},
        {{"Expand", "%WINDIR%", "--type", "expand_sz"}, "\"Expand\"=hex(2):25,57,49,4e,44,49,52,25,00"},
        {{"Decimal", "10", "--type=dword"}, "\"Decimal\"=dword:0000000a"},
        {{"Hex", "0xFFFFFFFF", "--type", "dword"}, "\"Hex\"=dword:ffffffff"},
        {{"Bytes", "0a 1b", "ff", "--type", "binary"}, "\"Bytes\"=hex:0a,1b,ff"},
        {{"Packed", "0a1bff", "--type", "binary"}, "\"Packed\"=hex:0a,1b,ff"},
        {{"Strings", "a", "bc", "--type", "multi_sz"}, "\"Strings\"=hex(7):61,00,62,63,00,00"},
        {{"", "the default"}, "@=\"the default\""},
        {{"Dash", "--", "-starts with a dash"}, "\"Dash\"=\"-starts with a dash\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        std::vector<std::string> args = {"set", "HKLM\\SOFTWARE\\Cmd"};
        args.insert(args.end(), test.set.begin(), test.set.end());
        Outcome set = Reg(args);
        ASSERT_EQ(set.code, 0) << set.err;
        std::string name = test.set[0] == "--" ? test.set[1] : test.set[0];
        Outcome query = Reg({"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Cmd", name});
        EXPECT_EQ(query.code, 0) << query.err;
        EXPECT_EQ(query.out, test.line + "\n");
    }
}

TEST_F(RegCommandTest, QueryOfAKeyListsItsValuesAndSubkeys) {
    // With only a key and no value name, set creates the key, together with its missing parents.
    ASSERT_EQ(Reg({"set", "HKCU\\Software\\Listed\\Child"}).code, 0);
    ASSERT_EQ(Reg({"set", "HKCU\\Software\\Listed", "n", "1", "--type", "dword"}).code, 0);
    Outcome query = Reg({"query", "hkcu\\Software\\Listed"});
    EXPECT_EQ(query.code, 0) << query.err;
    // The root is written in full although the query used hkcu. Values come before subkeys, and a
    // subkey is only named, without its own contents.
    EXPECT_EQ(query.out,
              "[HKEY_CURRENT_USER\\Software\\Listed]\n"
              "\"n\"=dword:00000001\n"
              "[HKEY_CURRENT_USER\\Software\\Listed\\Child]\n");
}

TEST_F(RegCommandTest, DeleteRemovesValuesAndKeys) {
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Gone\\Below", "v", "x"}).code, 0);
    EXPECT_EQ(Reg({"delete", "HKLM\\SOFTWARE\\Gone\\Below", "v"}).code, 0);
    Outcome query = Reg({"query", "HKLM\\SOFTWARE\\Gone\\Below", "v"});
    EXPECT_EQ(query.code, 1);
    EXPECT_NE(query.err.find("does not exist"), std::string::npos) << query.err;

    // Gone still has the subkey Below, so deleting it must take the whole tree along. The second
    // delete then finds nothing and returns 1.
    EXPECT_EQ(Reg({"delete", "HKLM\\SOFTWARE\\Gone"}).code, 0);
    EXPECT_EQ(Reg({"query", "HKLM\\SOFTWARE\\Gone\\Below"}).code, 1);
    EXPECT_EQ(Reg({"delete", "HKLM\\SOFTWARE\\Gone"}).code, 1);
}

TEST_F(RegCommandTest, ExportWritesRegedit4) {
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Exported", "", "default"}).code, 0);
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Exported", "Path", "C:\\a\\b"}).code, 0);
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Exported\\Sub", "n", "0x0a", "--type", "dword"}).code, 0);
    Outcome exported = Reg({"export", "HKLM\\SOFTWARE\\Exported"});
    EXPECT_EQ(exported.code, 0) << exported.err;
    // Unlike query, export starts with the REGEDIT4 header, goes down into subkeys with their
    // values, and puts a blank line after each key.
    EXPECT_EQ(exported.out,
              "REGEDIT4\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Exported]\n"
              "@=\"default\"\n"
              "\"Path\"=\"C:\\\\a\\\\b\"\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Exported\\Sub]\n"
              "\"n\"=dword:0000000a\n\n");
}

TEST_F(RegCommandTest, AnExportImportedIntoAnotherMachineExportsTheSame) {
    // Values that test the notation: escapes, text that cannot stay text, long data
    // that wrap, empty data, private types, and both hives.
    std::string longBytes;
    // 200 hex digits, or 100 bytes, which is enough to make the exported value wrap.
    for (int i = 0; i < 100; ++i) longBytes += "0a";
    const std::vector<std::vector<std::string>> sets = {
        {"HKLM\\SOFTWARE\\Round\\Trip", "quotes", "say \"hi\" \\ bye"},
        {"HKLM\\SOFTWARE\\Round\\Trip", "", "default"},
        {"HKLM\\SOFTWARE\\Round\\Trip", "lines", "one\ntwo"},
        {"HKLM\\SOFTWARE\\Round\\Trip", "long", longBytes, "--type", "binary"},
        {"HKLM\\SOFTWARE\\Round\\Trip", "empty", "--type", "binary"},
        {"HKLM\\SOFTWARE\\Round\\Trip", "list", "--type", "multi_sz"},
        {"HKLM\\SOFTWARE\\Round\\Trip\\Deeper", "n", "4294967295", "--type", "dword"},
        {"HKCU\\Software\\Round", "user", "value"},
    };
    for (const auto& args : sets) {
        std::vector<std::string> command = {"set"};
        command.insert(command.end(), args.begin(), args.end());
        // The second Reg call is evaluated only when the check fails; it repeats the command to
        // get its error text.
        ASSERT_EQ(Reg(command).code, 0) << Reg(command).err;
    }
    Outcome first = Reg({"export"});
    ASSERT_EQ(first.code, 0) << first.err;
    // A line break inside the text would break the file's line structure, so the string goes out
    // as hex(1): the seven characters of one\ntwo, then the closing 00.
    EXPECT_NE(first.out.find("\"lines\"=hex(1):6f,6e,65,0a,74,77,6f,00\n"), std::string::npos);
    EXPECT_NE(first.out.find(",\\\n  0a,"), std::string::npos) << "long data continue on the next line";

    // Starting from empty hives, everything in the second export must have come through the file.
    // Values the new machine was created with could otherwise hide something the import lost.
    std::string other = EmptyMachine("-other");
    std::string file = WriteTextFile("export.reg", first.out);
    Outcome imported = Reg({"import", file}, other);
    ASSERT_EQ(imported.code, 0) << imported.err;
    Outcome second = Reg({"export"}, other);
    EXPECT_EQ(second.out, first.out);
    std::filesystem::remove_all(other);
}

TEST_F(RegCommandTest, ImportDeletesKeysAndValuesAndAcceptsWindowsLineEnds) {
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Old\\Tree", "v", "x"}).code, 0);
    ASSERT_EQ(Reg({"set", "HKLM\\SOFTWARE\\Kept", "drop", "x"}).code, 0);
    // Deleting NeverThere or absent is no error here, although the delete subcommand returns 1 for
    // a missing key. The backslash after 01, joins the next line, so new holds the two bytes
    // 01,02.
    std::string file = WriteTextFile("changes.reg",
                                     "REGEDIT4\r\n\r\n"
                                     "; a comment\r\n"
                                     "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\r\n\r\n"
                                     "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\NeverThere]\r\n\r\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kept]\r\n"
                                     "\"drop\"=-\r\n"
                                     "\"absent\"=-\r\n"
                                     "\"new\"=hex:01,\\\r\n"
                                     "  02\r\n");
    Outcome imported = Reg({"import", file});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Reg({"query", "HKLM\\SOFTWARE\\Old"}).code, 1);
    EXPECT_EQ(Reg({"query", "HKLM\\SOFTWARE\\Kept"}).out, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kept]\n\"new\"=hex:01,02\n");
}

TEST_F(RegCommandTest, AnImportWithAnErrorChangesNothing) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Line numbers start at 1 and count blank lines: header 1, blank 2, key 3, value 4. The dword
    // has nine hex digits where 32 bits hold eight, and g is no hex digit.
    const Case cases[] = {
        {"[HKEY_LOCAL_MACHINE\\X]\n", "line 1: not a REGEDIT4 file"},
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bad]\n\"v\"=dword:123456789\n", "line 4: cannot read the value"},
        {"REGEDIT4\n\n\"v\"=\"outside\"\n", "line 3: a value outside a key"},
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bad]\n[HKEY_NOWHERE\\X]\n", "line 4: unknown root key"},
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bad]\n\"v\"=hex:0g\n", "line 4: cannot read the value"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        Outcome imported = Reg({"import", WriteTextFile("bad.reg", test.text)});
        EXPECT_EQ(imported.code, 1);
        EXPECT_NE(imported.err.find(test.message), std::string::npos) << imported.err;
        EXPECT_EQ(Reg({"query", "HKLM\\SOFTWARE\\Bad"}).code, 1) << "nothing was applied";
    }
    EXPECT_EQ(Reg({"import", Root() + "/no-such-file.reg"}).code, 1);
}

TEST_F(RegCommandTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // 0x100000000 is one more than 32 bits can hold, and 12x has a letter left over after the
    // number. A sz value needs its text, whereas binary and multi_sz may be empty, as the round
    // trip test shows. An unknown root key gives 2 here but 1 inside an import file.
    const Case cases[] = {
        {{}, "no subcommand"},
        {{"frobnicate", "HKLM"}, "unknown subcommand 'frobnicate'"},
        {{"query"}, "wrong arguments for 'query'"},
        {{"query", "HKEY_NOWHERE\\X"}, "unknown root key"},
        {{"set", "HKLM\\X", "v", "12x", "--type", "dword"}, "a dword value takes one number"},
        {{"set", "HKLM\\X", "v", "0x100000000", "--type", "dword"}, "a dword value takes one number"},
        {{"set", "HKLM\\X", "v", "abc", "--type", "binary"}, "binary data are pairs of hex digits"},
        {{"set", "HKLM\\X", "v", "--type", "qword"}, "unknown type 'qword'"},
        {{"set", "HKLM\\X", "v"}, "a sz value takes one text"},
        {{"set", "HKLM\\X", "v", "x", "--type"}, "--type needs a type"},
        {{"set", "HKLM\\X", "v", "x", "--verbose"}, "unknown option '--verbose'"},
        {{"delete", "HKLM"}, "a root key cannot be deleted"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        Outcome outcome = Reg(test.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find(test.message), std::string::npos) << outcome.err;
    }
    Outcome noMachine = Reg({"query", "HKLM"}, Root() + "/not-a-machine");
    EXPECT_EQ(noMachine.code, 2);
    EXPECT_NE(noMachine.err.find("no machine"), std::string::npos) << noMachine.err;
}

TEST_F(RegCommandTest, HelpDescribesTheSubcommands) {
    Outcome help = Reg({"--help"}, "");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: w95 reg ROOT query KEY [VALUE]"), std::string::npos);
    EXPECT_NE(help.out.find("multi_sz       one argument per string"), std::string::npos);
    std::ostringstream out, err;
    // Called directly, because Reg would replace the empty root with the fixture's machine.
    EXPECT_EQ(RunRegCommand("", {"--help"}, out, err), 0) << "help needs no machine";
}

}  // namespace
}  // namespace w95
