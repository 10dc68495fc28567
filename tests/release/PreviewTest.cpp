// tamsorrel-preview run as a mod author on Windows runs it: the program from its unpacked archive,
// by its name, from its folder, on folders made for each case with the plugin from the unpacked
// mod archive (or a stand-in that refuses to run). What it shows of the plugin's notices and log,
// the warnings it gives, the places it accepts, how it fails; and that it leaves the folders it is
// given as they were, removes its scratch folder and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "Files.h"
#include "FolderTree.h"
#include "PreviewCases.h"
#include "PreviewRuns.h"
#include "SettingsFiles.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;
using namespace preview_cases;
using namespace preview_runs;
using testing_run::FolderTree;
using testing_run::TakeTree;
using testing_run::TreeChanges;

// The headers of a DLL for x86-64, as far as the preview reads them.
std::string SixtyFourBitDll() {
    std::string header(0x200, '\0');
    header.replace(0, 2, "MZ");
    header[0x3C] = 0x40;
    header.replace(0x40, 4, std::string("PE\0\0", 4));
    header[0x44] = static_cast<char>(0x64); // machine 0x8664: x86-64
    header[0x45] = static_cast<char>(0x86);
    header[0x56] = 0x22; // characteristics: an executable image, a DLL
    header[0x57] = 0x20;
    return header;
}

std::string PluginBytes(Plugin plugin) {
    switch (plugin) {
    case Plugin::SixtyFourBit:
        return SixtyFourBitDll();
    case Plugin::RefusingQuery:
        return ReadFile(sim::ShortPath(TAMSORREL_STAND_IN_REFUSING_QUERY));
    case Plugin::RefusingLoad:
        return ReadFile(sim::ShortPath(TAMSORREL_STAND_IN_REFUSING_LOAD));
    default:
        return ReadFile(ModDll);
    }
}

bool InAModFolder(Game game) {
    return game == Game::ModFolder || game == Game::SettingsPath || game == Game::ModFolderTooDeep;
}

// Where the case's settings file lies.
std::string SettingsFileOf(const PreviewCase& c, const std::string& game,
                           const std::string& plugins) {
    switch (c.game) {
    case Game::HiddenTxt:
        return Join(plugins, "tamsorrel.ini.txt");
    case Game::SettingsInGameFolder:
        return Join(game, "tamsorrel.ini");
    case Game::SettingsInData:
        return Join(game, "Data\\tamsorrel.ini");
    default:
        return Join(plugins, "tamsorrel.ini");
    }
}

// A shortcut to the target, as Explorer makes one, through the shell's own functions.
void MakeShortcut(const std::string& path, const std::string& target) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    const bool made =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->SetPath(Wide(target).c_str())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Save(Wide(path).c_str(), TRUE));
    EXPECT_TRUE(made) << "cannot make the shortcut " << path;
    if (file) {
        file->Release();
    }
    if (link) {
        link->Release();
    }
    CoUninitialize();
}

// The folder or file to name for the case, with the case's files in place: a game folder holds
// TESV.exe and the plugin in Data\SKSE\Plugins, a mod folder the plugin in SKSE\Plugins.
std::string MakePlace(const PreviewCase& c, const std::string& folder) {
    const std::string game = Join(folder, c.gameName), mod = Join(folder, "mod");
    const std::string gamePlugins = Join(game, "Data\\SKSE\\Plugins");
    const std::string modPlugins =
        Join(mod, c.game == Game::ModFolderTooDeep ? "Data\\SKSE\\Plugins" : "SKSE\\Plugins");
    const std::string plugins = InAModFolder(c.game) ? modPlugins : gamePlugins;
    if (c.game == Game::NoGameFolder) {
        return game;
    }
    if (!InAModFolder(c.game)) {
        WriteAt(Join(game, "TESV.exe"), "");
    }
    WriteAt(Join(plugins, "tamsorrel.dll"), PluginBytes(c.plugin));
    if (c.game == Game::SettingsFileIsAFolder) {
        WriteAt(Join(plugins, "tamsorrel.ini\\inside"), "");
    } else if (c.game != Game::NoSettingsFile && c.game != Game::PluginAsSettings) {
        WriteAt(SettingsFileOf(c, game, plugins),
                c.file.empty() ? "" : release_files::SettingsFileNamed(c.file));
    }
    switch (c.game) {
    case Game::DataFolder:
        return Join(game, "Data");
    case Game::ModFolder:
    case Game::ModFolderTooDeep:
        return mod;
    case Game::SettingsPath:
        return Join(modPlugins, "tamsorrel.ini");
    case Game::PluginAsSettings:
        return Join(gamePlugins, "tamsorrel.dll");
    case Game::Shortcut:
        MakeShortcut(Join(folder, "Skyrim.lnk"), Join(game, "TESV.exe"));
        return Join(folder, "Skyrim.lnk");
    case Game::BrokenShortcut:
        WriteAt(Join(folder, "Skyrim.lnk"), "no shortcut");
        return Join(folder, "Skyrim.lnk");
    default:
        return game;
    }
}

// The case's text with the folder of its places put in for GivenFolder.
std::string InGivenFolder(std::string text, const std::string& given) {
    const std::string marker = GivenFolder;
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + given.size())) {
        text.replace(at, marker.size(), given);
    }
    return text;
}

class Preview : public testing::TestWithParam<PreviewCase> {};

std::size_t Occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

TEST_P(Preview, ShowsWhatThePlayerSeesAndWarns) {
    const PreviewCase& c = GetParam();
    const RunFolder folder = MakeRunFolder();
    std::vector<std::string> arguments{MakePlace(c, folder.given)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const PreviewRun run = RunPreview(folder, "preview", arguments,
                                      {c.tempName, c.quoting, c.makeTemp, c.tempPathLength});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    std::vector<std::string> out;
    for (const std::string& fragment : c.out) {
        out.push_back(InGivenFolder(fragment, folder.given));
    }
    EXPECT_EQ(MissingInOrder(run.out, out), "") << run.out;
    for (const std::string& absent : c.absent) {
        EXPECT_EQ(run.out.find(absent), std::string::npos) << absent << "\n" << run.out;
    }
    if (!c.err.empty()) {
        // One line tells why, where the output goes, and no run is reported.
        EXPECT_NE(run.out.find(InGivenFolder(c.err, folder.given)), std::string::npos) << run.out;
        EXPECT_EQ(Occurrences(run.out, "tamsorrel-preview: "), 1u) << run.out;
        EXPECT_EQ(run.out.find("What the player sees"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, Preview, testing::ValuesIn(PreviewCases),
                         [](const testing::TestParamInfo<PreviewCase>& info) {
                             return std::string(info.param.name);
                         });

// What the player sees and what the log holds, from the end of the warnings on.
std::string FromThePlayersView(const std::string& out) {
    const std::size_t start = out.find("What the player sees");
    return start == std::string::npos ? std::string() : out.substr(start);
}

// The shipped file holds the built-in values: loaded by the plugin, it gives the same settings,
// notices and log as no file at all, and the preview finds nothing to warn about.
TEST(ShippedSettingsFile, ChangesNothingAgainstTheBuiltInValues) {
    const RunFolder folder = MakeRunFolder();
    const std::string shipped = Join(folder.given, "shipped"), none = Join(folder.given, "none");
    WriteFile(Join(shipped, "Data\\SKSE\\Plugins\\tamsorrel.ini"),
              ReadFile(sim::ShortPath(TAMSORREL_SHIPPED_INI)));
    WriteFile(Join(shipped, "TESV.exe"), "");
    WriteFile(Join(none, "TESV.exe"), "");

    const PreviewRun withFile = RunPreview(folder, "shipped", {shipped, "--dll", ModDll});
    const PreviewRun withoutFile = RunPreview(folder, "none", {none, "--dll", ModDll});
    ASSERT_EQ(withFile.exitCode, 0u) << withFile.out << withFile.err;
    ASSERT_EQ(withoutFile.exitCode, 0u) << withoutFile.out << withoutFile.err;
    EXPECT_NE(withFile.out.find("No warnings about the settings file."), std::string::npos)
        << withFile.out;
    EXPECT_NE(withoutFile.out.find("  == Settings ==\n"), std::string::npos) << withoutFile.out;
    EXPECT_EQ(FromThePlayersView(withFile.out), FromThePlayersView(withoutFile.out));
}

// With random choice on, every notice of an item that a quest holds shows every message of the
// pool, in the order of their keys: nothing shown comes from the draw, which the plugin seeds with
// the time, so that the output is the same on every run.
TEST(RandomMessages, AreEachShownInTheOrderOfTheirKeysWhateverTheDraw) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"),
              release_files::SettingsFileNamed("RandomMessages"));
    WriteFile(Join(game, "TESV.exe"), "");
    const PreviewRun run = RunPreview(folder, "preview", {game, "--dll", ModDll});
    ASSERT_EQ(run.exitCode, 0u) << run.out << run.err;

    std::string view = FromThePlayersView(run.out);
    view = view.substr(0, view.find("The plugin's log"));
    std::string keys, expected;
    for (std::size_t at = view.find("  Message"); at != std::string::npos;
         at = view.find("  Message", at + 1)) {
        keys += view.substr(at + 2, 9) + " ";
    }
    // Three sample items that a quest holds, at both sites.
    for (int notice = 0; notice < 3 * 2; ++notice) {
        expected += "Message01 Message02 Message03 ";
    }
    EXPECT_EQ(keys, expected) << run.out;
}

// A settings file of 100 MB: read, checked and run, with one warning per line up to a limit.
TEST(HugeSettingsFile, GetsItsWarningsCutShortAndRuns) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    std::string file = "[Main]\r\nMessage=at the start\r\n";
    file.reserve(100u << 20);
    for (int n = 0; file.size() < (100u << 20); ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "Filler%07d=a value that fills the main section\r\n", n);
        file += line;
    }
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"), file);
    WriteFile(Join(game, "TESV.exe"), "");
    std::string().swap(file);
    const PreviewRun run = RunPreview(folder, "preview", {game, "--dll", ModDll});
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(MissingInOrder(run.out, {"  line 3: unknown key Filler0000000 in [Main]",
                                       "  line 52: unknown key Filler0000049", "  ... and ",
                                       " more warnings about unknown keys\n",
                                       "site A  notice       at the start\n"}),
              "")
        << run.out.substr(0, 4000);
    EXPECT_EQ(run.err, "");
}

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
