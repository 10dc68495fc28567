#include "DebugLog.h"

#include "FormatText.h"
#include "LogTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <direct.h>
#include <share.h>
#include <shlobj.h>
#include <windows.h>

namespace {

FILE* LogFile = nullptr;
int FileThreshold = 5;
constexpr int StdoutThreshold = 3;

// One buffer for every message, as the facility has always had it; a longer text is cut to its
// first 8191 characters.
char MessageBuffer[8192];

// One message at a time, from its formatting into the buffer to its last flush, standard output
// included: game threads that refuse at once each write their detail line. A critical section,
// which every Windows that the game runs on has, Windows XP too. It is made ready at the earliest
// priority a program may give a static initialiser, before anything can log, and never deleted:
// a thread may still log while the process ends.
CRITICAL_SECTION MessageLock;
constexpr int EarliestInitPriority = 101;
__attribute__((constructor(EarliestInitPriority))) void PrepareMessageLock() {
    InitializeCriticalSection(&MessageLock);
}

// Room for the digit that the fallback names add behind the extension.
constexpr std::size_t FallbackSuffixLength = 1;
constexpr int FallbackNames = 5;

void WriteMessage(int level, const char* format, va_list args) {
    EnterCriticalSection(&MessageLock);
    FormatTextList(MessageBuffer, sizeof MessageBuffer, format, args);
    if (LogFile && level <= FileThreshold) {
        std::fputs(MessageBuffer, LogFile);
        std::fflush(LogFile);
        std::fputc('\n', LogFile);
        std::fflush(LogFile);
    }
    if (level <= StdoutThreshold) {
        std::fputs(MessageBuffer, stdout);
        std::fputc('\n', stdout);
    }
    LeaveCriticalSection(&MessageLock);
}

// Creates every folder on the way to the file; failures (most often: it exists) are ignored.
void CreateFoldersAlong(char* path) {
    for (char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            const char separator = *p;
            *p = '\0';
            _mkdir(path);
            *p = separator;
        }
    }
}

FILE* OpenShared(const char* path) {
    return _fsopen(path, "w", _SH_DENYWR);
}

} // namespace

namespace IDebugLog {

void OpenRelative(int folderId, const char* relativePath) {
    if (LogFile) {
        return; // one log file per process
    }
    char path[MAX_PATH];
    const HRESULT result = SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path);
    if (result != S_OK) {
        Message(FailureLevel, LogText::FolderUnresolved, static_cast<unsigned>(folderId),
                static_cast<unsigned>(result), static_cast<unsigned>(GetLastError()));
        Message(FailureLevel, LogText::NoLogFolder);
        return;
    }

    const std::size_t folderLength = std::strlen(path);
    const std::size_t relativeLength = std::strlen(relativePath);
    if (folderLength + relativeLength + FallbackSuffixLength >= sizeof path) {
        Message(FailureLevel, LogText::LogPathTooLong, path, relativePath);
        return;
    }
    std::memcpy(path + folderLength, relativePath, relativeLength + 1);

    CreateFoldersAlong(path);
    LogFile = OpenShared(path);
    // The same path with one digit behind the extension: "tamsorrel.log0" to "tamsorrel.log4".
    char fallback[MAX_PATH];
    const std::size_t pathLength = folderLength + relativeLength;
    std::memcpy(fallback, path, pathLength);
    fallback[pathLength + 1] = '\0';
    for (int digit = 0; !LogFile && digit < FallbackNames; ++digit) {
        fallback[pathLength] = static_cast<char>('0' + digit);
        LogFile = OpenShared(fallback);
    }
}

void SetFileThreshold(int level) {
    FileThreshold = level;
}

void Message(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(level, format, args);
    va_end(args);
}

} // namespace IDebugLog

void LogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(IDebugLog::PluginLevel, format, args);
    va_end(args);
}
