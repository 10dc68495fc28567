/*
 * Packs what a run of the plugin gave into one string of bytes for a file, and unpacks it again in
 * the process that reads it. The Add overloads append to the string; the Take overloads read from
 * the front of a view and shorten it, so that each call starts where the last one stopped. The
 * record names no fields, so WriteOutcome and ReadOutcome must go through them in the same order
 * and change together. A count is checked against the bytes left before anything is sized by it.
 */
#include "RunRecord.h"

#include <cstring>
#include <string_view>

#include "FileAccess.h"

namespace preview {
namespace {

// The file is a run of numbers of four bytes and texts behind their length, in the order of the
// outcome's fields; a closing number tells that it is whole.
constexpr std::uint32_t Whole = 0x0E0D0E0D;

// The bytes go out in the machine's own order, which Take reads back with memcpy. Flags come
// through here too, as 1 or 0.
void Add(std::string& out, std::uint32_t number) {
    out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// "abc" takes seven bytes, four for the length and three for the text. With the length in front, a
// text may hold line ends and NUL characters.
void Add(std::string& out, const std::string& text) {
    Add(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

void Add(std::string& out, const std::vector<Refusal>& refusals) {
    Add(out, static_cast<std::uint32_t>(refusals.size()));
    for (const Refusal& refusal : refusals) {
        Add(out, refusal.label);
        Add(out, refusal.text);
        Add(out, refusal.composed);
    }
}

bool Take(std::string_view& in, std::uint32_t& number) {
    if (in.size() < sizeof number) {
        return false;
    }
    // Copied rather than read through a pointer, because a number behind a text of three bytes
    // does not start at a multiple of four.
    std::memcpy(&number, in.data(), sizeof number);
    in.remove_prefix(sizeof number);
    return true;
}

bool Take(std::string_view& in, bool& flag) {
    std::uint32_t number = 0;
    const bool taken = Take(in, number);
    flag = number != 0;
    return taken;
}

bool Take(std::string_view& in, std::string& text) {
    std::uint32_t size = 0;
    // When the text is cut short, its length is already taken from the view, so a caller must stop
    // at the first failure and not try again.
    if (!Take(in, size) || in.size() < size) {
        return false;
    }
    text.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

bool Take(std::string_view& in, std::vector<Refusal>& refusals) {
    std::uint32_t count = 0;
    // A refusal takes at least twelve bytes, so a count above the bytes left cannot be true; the
    // test keeps a damaged file from asking for a huge vector.
    if (!Take(in, count) || count > in.size()) {
        return false;
    }
    refusals.resize(count);
    for (Refusal& refusal : refusals) {
        if (!Take(in, refusal.label) || !Take(in, refusal.text) || !Take(in, refusal.composed)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string OutcomeFile(const std::string& scratch) {
    return scratch + "\\plugin run.dat";
}

bool WriteOutcome(const std::wstring& path, const RunOutcome& outcome) {
    std::string out;
    Add(out, outcome.loadError);
    Add(out, outcome.entryPoints);
    Add(out, outcome.accepted);
    Add(out, outcome.loaded);
    Add(out, static_cast<std::uint32_t>(outcome.samples.size()));
    for (const std::string& sample : outcome.samples) {
        Add(out, sample);
    }
    Add(out, outcome.refusals);
    Add(out, static_cast<std::uint32_t>(outcome.keysAsked.size()));
    for (const int key : outcome.keysAsked) {
        Add(out, static_cast<std::uint32_t>(key));
    }
    Add(out, static_cast<std::uint32_t>(outcome.filled.size()));
    for (const std::vector<Refusal>& refusals : outcome.filled) {
        Add(out, refusals);
    }
    Add(out, Whole);
    return WriteWhole(path, out);
}

// Once a step fails, `read` stays false and the later steps take nothing. The outcome may then be
// half filled, so it must not be used when the result is false.
bool ReadOutcome(const std::wstring& path, RunOutcome& outcome) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        return false;
    }
    std::string_view in = bytes;
    std::uint32_t loadError = 0, samples = 0, keys = 0, filled = 0, end = 0;
    bool read = Take(in, loadError) && Take(in, outcome.entryPoints) &&
                Take(in, outcome.accepted) && Take(in, outcome.loaded) && Take(in, samples) &&
                samples <= in.size();
    outcome.loadError = loadError;
    outcome.samples.resize(read ? samples : 0);
    for (std::string& sample : outcome.samples) {
        read = read && Take(in, sample);
    }
    read = read && Take(in, outcome.refusals) && Take(in, keys) && keys <= in.size();
    outcome.keysAsked.resize(read ? keys : 0);
    for (int& key : outcome.keysAsked) {
        std::uint32_t code = 0;
        read = read && Take(in, code);
        key = static_cast<int>(code);
    }
    read = read && Take(in, filled) && filled <= in.size();
    outcome.filled.resize(read ? filled : 0);
    for (std::vector<Refusal>& refusals : outcome.filled) {
        read = read && Take(in, refusals);
    }
    // Bytes behind the closing number make the file invalid as well.
    return read && Take(in, end) && end == Whole && in.empty();
}

} // namespace preview
