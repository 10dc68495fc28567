// The line scanner: a settings file's bytes decoded, then read line by line into sections and
// keys as the reader of the given policy reads them; and how that reader finds a name.
#include "IniFile.h"

#include "CodePages.h"

namespace preview {
namespace {

// The reader's blanks: space, tab, the line ends, vertical tab, form feed, and ^Z.
bool IsProfileBlank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A;
}

std::wstring_view TrimProfileBlanks(std::wstring_view text) {
    while (!text.empty() && IsProfileBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsProfileBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::wstring_view UpToNul(std::wstring_view name) {
    return name.substr(0, name.find(L'\0'));
}

bool StartsWith(const std::string& bytes, std::string_view mark) {
    return bytes.compare(0, mark.size(), mark) == 0;
}

void Note(IniFile& file, Divergence point, int line) {
    DivergentLines& lines = file.divergences[static_cast<std::size_t>(point)];
    if (lines.count++ == 0) {
        lines.first = line;
    }
}

// The answer of the file's reader at a point; where the other reader answers otherwise, the line
// is noted.
template <typename Way, typename Input>
auto Ask(IniFile& file, Divergence point, int line, Way ReadingPolicy::*way, Input input) {
    auto answer = (file.policy.*way)(input);
    if ((OtherReading(file.policy).*way)(input) != answer) {
        Note(file, point, line);
    }
    return answer;
}

// Without a byte-order mark, an ASCII text saved as UTF-16 has a NUL in every second byte, and
// the reader reads it byte by byte.
bool LooksLikeUtf16(const std::string& bytes) {
    if (bytes.size() < 4) {
        return false;
    }
    for (const std::size_t zero : {std::size_t{1}, std::size_t{0}}) {
        std::size_t ascii = 0;
        bool zeros = true;
        for (std::size_t i = 0; i + 1 < bytes.size() && zeros; i += 2) {
            const auto other = static_cast<unsigned char>(bytes[i + 1 - zero]);
            zeros = bytes[i + zero] == '\0';
            ascii += other != 0 && other < 0x80;
        }
        if (zeros && 2 * ascii >= bytes.size() / 2) {
            return true;
        }
    }
    return false;
}

void DecodeFile(const std::string& bytes, IniFile& file) {
    const std::string_view all = bytes;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        file.encoding = Encoding::Utf8WithMark;
        file.text = Ask(file, Divergence::Utf8Mark, 1, &ReadingPolicy::utf8Marked, all);
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        file.encoding = Encoding::Utf16Le;
        file.text = DecodeUtf16(bytes, false);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        file.encoding = Encoding::Utf16Be;
        file.text = Ask(file, Divergence::Utf16BigEndian, 0, &ReadingPolicy::utf16BigEndian, all);
    } else {
        file.text = FromCodePage(bytes);
        file.utf16WithoutMark = LooksLikeUtf16(bytes);
    }
    file.holdsNul = file.text.find(L'\0') != std::wstring::npos;
}

// A line that starts with '[': the section it opens, if the reader takes it for a header.
bool ReadHeader(std::wstring_view line, int number, IniFile& file) {
    const bool closed = line.find(L']') != std::wstring_view::npos;
    const std::size_t end =
        closed ? Ask(file, Divergence::BracketsInHeader, number, &ReadingPolicy::nameEnd, line)
               : Ask(file, Divergence::HeaderWithoutBracket, number,
                     &ReadingPolicy::unclosedNameEnd, line);
    if (end == std::wstring_view::npos) {
        return false;
    }
    file.sections.push_back({number, TrimProfileBlanks(line.substr(1, end - 1)), {}, closed});
    return true;
}

// A line that is no header: a key, with or without a value.
void ReadKey(std::wstring_view line, int number, IniFile& file) {
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) {
        file.sections.back().keys.push_back({number, line, false, {}, 0});
        return;
    }
    const std::wstring_view value = TrimProfileBlanks(line.substr(equals + 1));
    const std::size_t kept =
        Ask(file, Divergence::LongValue, number, &ReadingPolicy::valueLength, value.size());
    file.sections.back().keys.push_back({number, TrimProfileBlanks(line.substr(0, equals)), true,
                                         value.substr(0, kept), value.size()});
}

// Each section's first of its name, which the reader finds.
void IndexSections(IniFile& file) {
    const std::size_t start = file.policy.keysAboveHeadersNamed ? 0 : 1;
    for (std::size_t s = start; s < file.sections.size(); ++s) {
        file.sections[s].first =
            file.firstSections.try_emplace(file.sections[s].name, s).first->second;
    }
}

} // namespace

IniFile::IniFile(const std::string& bytes, const ReadingPolicy& policy) : policy(policy) {
    DecodeFile(bytes, *this);

    // A line ends at CR, LF or CR LF.
    const std::wstring_view all = text;
    sections.push_back({0, {}, {}});
    std::size_t start = 0;
    for (int number = 1; start < all.size() || (start == all.size() && number == 1); ++number) {
        std::size_t end = all.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            end = all.size();
        }
        const std::wstring_view line = TrimProfileBlanks(all.substr(start, end - start));
        start = end + (all.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
        lines = number;
        if (line.empty() || line[0] == L';') {
            continue;
        }
        if (line[0] != L'[' || !ReadHeader(line, number, *this)) {
            ReadKey(line, number, *this);
        }
    }
    IndexSections(*this);
}

bool SameIniName(std::wstring_view a, std::wstring_view b) {
    a = UpToNul(a);
    b = UpToNul(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t IniNameHash::operator()(std::wstring_view name) const {
    std::size_t hash = 2166136261u; // FNV-1a
    for (const wchar_t c : UpToNul(name)) {
        hash = (hash ^ static_cast<std::size_t>(AsciiLower(c))) * 16777619u;
    }
    return hash;
}

const IniSection* FindSection(const IniFile& file, std::string_view section) {
    const auto found = file.firstSections.find(FromCodePage(section));
    return found == file.firstSections.end() ? nullptr : &file.sections[found->second];
}

const IniKey* FindKey(const IniFile& file, std::string_view section, std::string_view key) {
    const IniSection* found = FindSection(file, section);
    if (!found) {
        return nullptr;
    }
    const std::wstring name = FromCodePage(key);
    for (const IniKey& k : found->keys) {
        if (SameIniName(k.name, name)) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace preview
