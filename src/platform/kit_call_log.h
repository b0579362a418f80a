// An optional log of the kit operations the game calls, for tests that check
// what the game asked the kit to do (load orders, draw targets, sounds).
// Off by default; costs one branch per operation while off.
#pragma once

#include <string>
#include <vector>

void EnableKitCallLog(bool on);
bool IsKitCallLogEnabled();
void ClearKitCallLog();
const std::vector<std::string>& KitCallLog();

// Adds a line such as "LoadSoundFile Se/A.wav 3" while the log is on.
void LogKitCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
