// The shared store's opener (board/store/pg_store.cpp).
#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// Connects to a PostgreSQL 15 database at a postgresql:// address and brings its schema up to
// date; any number of boards and verifiers share it.
std::unique_ptr<Store> OpenPgStore(const std::string& address, std::string& error, bool migrate);
