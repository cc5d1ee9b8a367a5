#pragma once
// The data files of this process whose load failed although they existed. Their next save
// first keeps the old file beside them, so that contents the program could not show are never
// overwritten unseen.

#include <string>

void rememberFailedLoad(const std::string& path);
void forgetFailedLoad(const std::string& path);
bool loadFailed(const std::string& path);
// Forgets every failure (for tests).
void forgetFailedLoads();
