// Reading the settings file once during load, and the settings block in the log.
#pragma once

// Reads the Main section into Settings and, when random choice is on, the pool.
void LoadSettings();

// Appends the non-empty values of Message01 to Message99 to the pool.
void LoadMessagePool();

// Writes the settings block to the log.
void LogSettings();
