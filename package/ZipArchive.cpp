// Writes the release archive: a ZIP file whose bytes depend only on the files put in, their names
// and one time given by the caller. Every file is deflated by zlib at its highest level (folders,
// which hold no bytes, are stored), with that time and plain DOS attributes; no owner, access time
// or change time of the build machine goes in. zlib's output depends only on its input, its
// settings and its version, so two builds on machines set up alike give the same archive.
//
//   tamsorrel-zip <archive> <seconds since 1970, UTC> <name>=<file> ...
//
// The entries appear in the order given, each behind the folders on its path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <zlib.h>

namespace {

enum class Method : std::uint16_t { Stored = 0, Deflated = 8 };

struct Entry {
    std::string name; // with '/' between folders; a folder's name ends in '/'
    std::string data; // as it goes into the archive: deflated for a file
    Method method = Method::Stored;
    std::uint32_t size = 0; // of the bytes unpacked
    std::uint32_t crc = 0;  // of the bytes unpacked
    std::uint32_t offset = 0;
};

std::uint32_t Crc32(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The bytes as a raw deflate stream, which is what a ZIP entry holds: no zlib header or checksum
// around it. Nothing when zlib fails.
bool Deflate(const std::string& bytes, std::string& deflated) {
    z_stream stream{};
    // Level 9 with the largest window and memory: the smallest output zlib makes. A negative
    // window size asks for the raw stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return false;
    }
    deflated.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    const int result = deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

// The DOS date and time of a moment in UTC (two-second steps, years 1980 to 2107).
struct DosTime {
    std::uint16_t time, date;
};

DosTime ToDos(long long seconds) {
    const long long days = seconds / 86400, inDay = seconds % 86400;
    // Civil date from days since 1970-01-01 (the proleptic Gregorian calendar).
    const long long z = days + 719468, era = z / 146097, doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<std::uint16_t>((inDay / 3600) << 11 | (inDay / 60 % 60) << 5 |
                                       (inDay % 60) / 2),
            static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day)};
}

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

constexpr std::uint32_t VersionNeeded = 20; // deflated entries
constexpr std::uint32_t MadeByDos = 20;     // DOS attributes, version 2.0
constexpr std::uint32_t FileAttribute = 0x20, FolderAttribute = 0x10;
// For a deflated entry, the flag bits that tell readers it was deflated at the highest level.
constexpr std::uint32_t MaximumCompressionFlag = 0x0002;

// The fields that the local and the central header share, from "version needed" on.
void PutCommon(std::string& out, const Entry& entry, DosTime when) {
    const bool deflated = entry.method == Method::Deflated;
    Put16(out, VersionNeeded);
    Put16(out, deflated ? MaximumCompressionFlag : 0);
    Put16(out, static_cast<std::uint32_t>(entry.method));
    Put16(out, when.time);
    Put16(out, when.date);
    Put32(out, entry.crc);
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put32(out, entry.size);
    Put16(out, static_cast<std::uint32_t>(entry.name.size()));
    Put16(out, 0); // no extra field
}

std::string Archive(std::vector<Entry>& entries, DosTime when) {
    std::string out;
    for (Entry& entry : entries) {
        entry.offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034B50);
        PutCommon(out, entry, when);
        out += entry.name;
        out += entry.data;
    }
    const auto directoryStart = static_cast<std::uint32_t>(out.size());
    for (const Entry& entry : entries) {
        Put32(out, 0x02014B50);
        Put16(out, MadeByDos);
        PutCommon(out, entry, when);
        Put16(out, 0); // no comment
        Put16(out, 0); // disk 0
        Put16(out, 0); // no internal attributes
        Put32(out, entry.name.back() == '/' ? FolderAttribute : FileAttribute);
        Put32(out, entry.offset);
        out += entry.name;
    }
    const auto directorySize = static_cast<std::uint32_t>(out.size()) - directoryStart;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, directorySize);
    Put32(out, directoryStart);
    Put16(out, 0); // no comment
    return out;
}

// Paths come and go in UTF-16, as Windows keeps them: a folder may hold letters of any language.
// The entries' names and the messages are UTF-8.
std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The file's entry, deflated, behind the others; false, with the reason told, when the file
// cannot be read or deflated.
bool AddFile(const std::string& name, const std::wstring& path, std::vector<Entry>& entries) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        std::fprintf(stderr, "tamsorrel-zip: cannot read %s\n", Utf8(path).c_str());
        return false;
    }
    Entry file{name, {}, Method::Deflated, static_cast<std::uint32_t>(bytes.size()), Crc32(bytes)};
    if (!Deflate(bytes, file.data)) {
        std::fprintf(stderr, "tamsorrel-zip: zlib could not deflate %s\n", Utf8(path).c_str());
        return false;
    }
    entries.push_back(std::move(file));
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: tamsorrel-zip <archive> <seconds since 1970> <name>=<file>...\n");
        return 2;
    }
    const long long seconds = std::wcstoll(argv[2], nullptr, 10);
    // 1980-01-01 to 2107-12-31, what a DOS date can hold.
    if (seconds < 315532800LL || seconds > 4354819199LL) {
        std::fprintf(stderr, "tamsorrel-zip: %s is no time a ZIP file can hold\n",
                     Utf8(argv[2]).c_str());
        return 2;
    }

    std::vector<Entry> entries;
    std::set<std::string> folders;
    for (int i = 3; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const std::size_t equals = argument.find(L'=');
        if (equals == std::wstring::npos || equals == 0 || argument[equals - 1] == L'/') {
            std::fprintf(stderr, "tamsorrel-zip: '%s' is not <name>=<file>\n",
                         Utf8(argument).c_str());
            return 2;
        }
        const std::string name = Utf8(argument.substr(0, equals));
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            if (folders.insert(name.substr(0, slash + 1)).second) {
                entries.push_back({name.substr(0, slash + 1), {}});
            }
        }
        if (!AddFile(name, argument.substr(equals + 1), entries)) {
            return 1;
        }
    }

    const std::string archive = Archive(entries, ToDos(seconds));
    std::ofstream out(std::filesystem::path(argv[1]), std::ios::binary);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "tamsorrel-zip: cannot write %s\n", Utf8(argv[1]).c_str());
        return 1;
    }
    return 0;
}
