// Reading a folder tree from disk into packer inputs. Stateless.
#pragma once

#include <string>
#include <vector>

#include "tools/pack/archive_writer.h"

// Every regular file and folder under `root`, paths relative to it. False with `error` set
// when `root` is no folder, something cannot be read, a name cannot be stored, or the tree
// holds anything but files and folders (links, devices).
bool CollectTree(const std::string& root, std::vector<PackInput>* out, std::string* error);
