// Packs a directory tree into an archive of the kit's format.
#pragma once

#include <string>

#include "kitformats/dxa_writer.h"

// Reads the directory (entries sorted by name; file times from the file
// system). False with the reason when something cannot be read.
bool ReadDirectoryTree(const std::string& directory, DxaWriteEntry* root, std::string* error);
// Reads the directory and writes the archive.
bool PackDirectory(const std::string& directory, const std::string& archivePath, const DxaWriteOptions& options,
                   std::string* error);
