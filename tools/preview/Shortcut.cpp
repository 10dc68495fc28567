#include "Shortcut.h"

#include <cwchar>

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "FileAccess.h"

namespace preview {
namespace {

// A shell link starts with the size of its header, 0x4C, and the class id of shell links.
const std::string LinkHeader("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 20);

bool NamedAsShortcut(const std::wstring& path) {
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".lnk") == 0;
}

std::wstring TargetOf(const std::wstring& path) {
    std::wstring target;
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t found[MAX_PATH] = L"";
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
        link->GetPath(found, MAX_PATH, nullptr, 0) == S_OK) {
        target = found;
    }
    if (file) {
        file->Release();
    }
    if (link) {
        link->Release();
    }
    if (SUCCEEDED(initialised)) {
        CoUninitialize();
    }
    return target;
}

} // namespace

bool IsShortcut(const std::wstring& path, std::wstring& target) {
    std::string head;
    if (!NamedAsShortcut(path) &&
        (!ReadHead(path, LinkHeader.size(), head) || head != LinkHeader)) {
        return false;
    }
    target = TargetOf(path);
    return true;
}

} // namespace preview
