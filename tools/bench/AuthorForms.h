// The placeholder expansion written the ways a plugin author usually writes it, to compare ours
// with: a std::regex per placeholder with std::regex_replace, and loops of std::string::find with
// std::string::replace, all of them in the plugin's order of six passes; and the single pass that
// a careful author writes.
#pragma once

#include <regex>
#include <string>
#include <vector>

// The texts that stand for the placeholders, as the author keeps them.
struct AuthorValues {
    std::string itemName, itemFormId, questName, questFormId, questEditorId;
};

// What "{br}" becomes.
inline const std::string LineFeed = "\n";

struct RegexPass {
    std::regex pattern;
    std::string value;
};

// The six expressions, built once, outside any loop.
std::vector<RegexPass> BuildRegexPasses(const AuthorValues& values);

std::string ExpandWithRegex(std::string text, const std::vector<RegexPass>& passes);

// The usual loop: each pass finds the next occurrence from just behind the text it inserted, so
// it gives the plugin's text for any values.
std::string ExpandFindAndResume(std::string text, const AuthorValues& values);

// Each occurrence is looked for from the start of the text again, which searches what a pass has
// just inserted: a value that holds its own placeholder would never end; the values compared here
// hold none.
std::string ExpandFromStart(std::string text, const AuthorValues& values);

// One pass over the template, as a careful author writes it: the result in a string reserved once
// by the caller and reused for every notice, each "{" found with memchr, the placeholder told by
// comparing it with each in turn and its value appended. A value is never searched, so it gives
// the plugin's text wherever no value holds a placeholder's beginning.
void ExpandInOnePass(const std::string& text, const AuthorValues& values, std::string& out);
