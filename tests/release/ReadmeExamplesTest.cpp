// The examples of the two READMEs run as a mod author types them in cmd, and the end of
// scripts/build's output as README.md shows it: each prints what the READMEs say it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "FolderTree.h"
#include "PreviewRuns.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;
using namespace preview_runs;
using testing_run::FolderTree;
using testing_run::TakeTree;
using testing_run::TreeChanges;

// The examples of the two READMEs, run as a mod author types them in cmd, in the preview's folder,
// on the folders they name, in drive C: of the prefix, one after the other. Each settings file is
// shown in README.md as written here; an example that README.md shows the output of ("prints:")
// prints exactly that.
struct ReadmeExample {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // on drive C:, with their bytes
    std::string command;                                    // shown in both READMEs
    std::string outputFile = {}; // where the command sends the output, in the preview's folder
};

const std::string GameDll = "C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.dll";
const std::string GameIni = "C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.ini";
const std::string ModIni = "C:\\Modding\\MO2\\mods\\My Quest Texts\\SKSE\\Plugins\\tamsorrel.ini";
const std::string PoolIni = "[Main]\r\nPickRandomMessage=1\r\n\r\n[Random Messages]\r\n"
                            "Message01={item name} belongs to {quest name}.\r\n"
                            "Message02=Not now: {quest name} still needs the {item name}.\r\n";
const std::string FixedIni = "[Main]\r\nMessage={item name} belongs to {quest name}.{br}({quest "
                             "editorid}, form {quest formid})\r\nShowMessageBox=1\r\n"
                             "QuestItemOverrideKey=0x51\r\n";

const std::vector<ReadmeExample> ReadmeExamples = {
    {"GameFolderWithMistakes",
     {{GameIni, "[Main]\r\nMessage={item name} belongs to {quest name}.{br}({Quest EditorID}, "
                "form {quest formid})\r\nShowMessageBox=1\r\nDetailedLog=1\r\n"
                "QuestItemOverrideKey=Q\r\n\r\n[Random Messages]\r\n"
                "Message1=The {item name} stays with you.\r\n"}},
     "tamsorrel-preview.exe \"C:\\Games\\Skyrim\""},
    {"OverrideKeyHeld", {{GameIni, FixedIni}}, "tamsorrel-preview.exe \"C:\\Games\\Skyrim\" /key"},
    {"ModFolderWithThePluginNamed",
     {{ModIni, PoolIni}},
     "tamsorrel-preview.exe \"C:\\Modding\\MO2\\mods\\My Quest Texts\" --dll "
     "\"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.dll\""},
    {"SettingsFileWithThePluginNamed",
     {{ModIni, PoolIni}},
     "tamsorrel-preview.exe \"C:\\Modding\\MO2\\mods\\My Quest "
     "Texts\\SKSE\\Plugins\\tamsorrel.ini\" "
     "--dll \"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.dll\""},
    {"OutputKeptInAFile",
     {{GameIni, FixedIni}},
     "tamsorrel-preview.exe \"C:\\Games\\Skyrim\" > preview.txt",
     "preview.txt"},
};

// The indented block of README.md that follows the text, without its indentation; empty when
// the text is not followed by one.
std::string BlockBehind(const std::string& readme, const std::string& text) {
    const std::size_t at = readme.find(text);
    if (at == std::string::npos) {
        return {};
    }
    std::string block;
    for (std::size_t line = at + text.size(); line < readme.size();) {
        std::size_t end = readme.find('\n', line);
        end = end == std::string::npos ? readme.size() : end + 1;
        const std::string content = readme.substr(line, end - line);
        if (content != "\n" && content.rfind("    ", 0) != 0) {
            break;
        }
        block += content == "\n" ? content : content.substr(4);
        line = end;
    }
    while (block.size() > 1 && block.substr(block.size() - 2) == "\n\n") {
        block.pop_back();
    }
    return block;
}

std::string Indented(const std::string& text) {
    std::string block;
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string content = text.substr(line, end - line);
        content.erase(std::remove(content.begin(), content.end(), '\r'), content.end());
        block += content == "\n" ? content : "    " + content;
        line = end;
    }
    return block;
}

// What the command prints (into its file, when it sends the output into one).
PreviewRun RunAsTypedInCmd(const ReadmeExample& example, const std::string& capture) {
    PreviewRun run = StartAndWait("cmd.exe /c " + example.command, capture);
    if (!example.outputFile.empty()) {
        const std::string file = Join(PreviewFolder, example.outputFile);
        run.out = ReadFile(file);
        DeleteFileA(file.c_str());
    }
    return run;
}

void RunExample(const ReadmeExample& example) {
    std::string readmeTxt = ReadFile(Join(PreviewFolder, "README.txt"));
    readmeTxt.erase(std::remove(readmeTxt.begin(), readmeTxt.end(), '\r'), readmeTxt.end());
    const std::string readmeMd = ReadFile(sim::ShortPath(TAMSORREL_README));
    const std::vector<std::string> places{"C:\\Games", "C:\\Modding"};
    for (const std::string& place : places) {
        std::filesystem::remove_all(place);
    }
    WriteAt("C:\\Games\\Skyrim\\TESV.exe", "");
    WriteAt(GameDll, ReadFile(ModDll));
    for (const auto& [path, bytes] : example.files) {
        WriteAt(path, bytes);
        EXPECT_NE(readmeMd.find(Indented(bytes)), std::string::npos)
            << "README.md does not show the settings file " << path << ":\n"
            << bytes;
    }
    const FolderTree before = TakeTree("C:\\Games"), modBefore = TakeTree("C:\\Modding");
    const PreviewRun run = RunAsTypedInCmd(example, Join(FreshFolder(), "run"));
    EXPECT_EQ(TreeChanges(before, TakeTree("C:\\Games")) +
                  TreeChanges(modBefore, TakeTree("C:\\Modding")),
              "");
    for (const std::string& place : places) {
        std::filesystem::remove_all(place);
    }

    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(readmeTxt.find("    " + example.command + "\n"), std::string::npos)
        << "README.txt does not show the command " << example.command;
    if (const std::string shown =
            BlockBehind(readmeMd, "    " + example.command + "\n\nprints:\n\n");
        !shown.empty()) {
        EXPECT_EQ(run.out.substr(0, run.out.find_last_not_of('\n') + 1) + "\n", shown);
    } else {
        EXPECT_NE(readmeMd.find("    " + example.command + "\n"), std::string::npos)
            << "README.md does not show the command " << example.command;
    }
}

TEST(ReadmeExamples, WorkAsWritten) {
    for (const ReadmeExample& example : ReadmeExamples) {
        SCOPED_TRACE(example.name);
        RunExample(example);
    }
}

// The end of scripts/build's output as README.md shows it, behind "... ends like this:": the
// preview from its archive run on a game folder that holds an empty TESV.exe and the mod archive
// unpacked into Data. README.md writes the game folder as a reader's own checkout has it; this
// test's folder stands in for it.
TEST(ReadmeExamples, BuildEndsAsShown) {
    const std::string readmeFolder = "Z:\\home\\you\\tamsorrel\\build\\windows\\preview-game";
    const std::string folder = FreshFolder(), game = Join(folder, "preview-game");
    WriteFile(Join(game, "TESV.exe"), "");
    std::filesystem::copy(ModFolder, Join(game, "Data"), std::filesystem::copy_options::recursive);

    PreviewRun run = StartAndWait("tamsorrel-preview.exe \"" + game + "\"", Join(folder, "run"));
    ASSERT_EQ(run.exitCode, 0u) << run.out << run.err;
    for (std::size_t at = run.out.find(game); at != std::string::npos;
         at = run.out.find(game, at + readmeFolder.size())) {
        run.out.replace(at, game.size(), readmeFolder);
    }
    const std::string readme = ReadFile(sim::ShortPath(TAMSORREL_README));
    EXPECT_EQ(run.out.substr(0, run.out.find_last_not_of('\n') + 1) + "\n",
              BlockBehind(readme, "ends like this:\n\n"));
    EXPECT_EQ(run.err, "");
}

} // namespace
