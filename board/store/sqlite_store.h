// The embedded store's opener (board/store/sqlite_store.cpp).
#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// Opens or makes DIR/board.sqlite in WAL mode and brings its schema up to date.
std::unique_ptr<Store> OpenSqliteStore(const std::string& data_dir, std::string& error, bool migrate);
