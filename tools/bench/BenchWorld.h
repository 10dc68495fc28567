// What the benchmarks work on: inventory entries in the simulated game, the templates, the
// settings file, and the values a notice names, the same for the plugin and the compared forms.
#pragma once

#include <string>
#include <vector>

#include "AuthorForms.h"
#include "GameRecords.h"
#include "NoticeText.h"

struct BenchWorld {
    const GameForm* item;
    const GameQuest* owner;
    // Three extra-data lists with ten chain records between them; the last list holds four
    // alias instances, of which only the last names the item a quest object. Only that list's
    // presence bit says that it may hold an alias-instance array, as the game keeps the bits.
    const InventoryEntry* held;
    // The same, but no alias carries the quest-object flag.
    const InventoryEntry* unheld;
    // The held entry with the presence bit of every list set: each of its records is cast.
    const InventoryEntry* heldAllBitsSet;
    // 100 lists, each with another record and an array of ten alias instances ahead of it; only
    // the last instance of the last list is a quest object's.
    const InventoryEntry* large;
};

// Builds the records in the simulated game; call once, after the game image is set up.
BenchWorld BuildWorld();

// What the notice says of the world's item and owner.
AuthorValues WorldValues();
NoticeValues ViewOf(const AuthorValues& values);

// 599 bytes with 50 placeholders, every kind among them.
std::string LongTemplate();

// 99 templates for the pool, each of them different.
std::vector<std::string> PoolTemplates();

// A settings file with every key of Main set, random choice on, and 99 pool entries of 599
// bytes: the most a settings file can make the plugin read.
std::string FullSettingsFile();
