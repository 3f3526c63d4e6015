// The store's schema as numbered steps, each in both dialects: a database records the steps it
// has taken, and a board applies the ones it lacks at start, in order, each in one transaction.
#pragma once

// Holds the SQL that builds the tables for queued and listed runs and for claimed names. Both
// stores' Migrate methods walk the array from the front, skip numbers at or below the highest one
// recorded in schema_migrations, run the text in their own dialect and then record the number. The
// two texts of a step must agree on column names, because both stores read runs back through the
// shared kRunColumns.
struct Migration {
    // Starts at 1, since a database with nothing recorded counts as 0, and must rise along the
    // array, which is walked in its written order.
    int number;
    const char* sqlite;
    const char* postgresql;
};

// Never edit a step once released: add the next one.
inline constexpr Migration kMigrations[] = {
    {1,
     R"(CREATE TABLE runs (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          sha256 TEXT NOT NULL UNIQUE,
          bytes BLOB NOT NULL,
          name TEXT NOT NULL,
          key_hash TEXT NOT NULL,
          board TEXT NOT NULL,
          state TEXT NOT NULL DEFAULT 'queued',
          reason TEXT NOT NULL DEFAULT '',
          claimed_score INTEGER NOT NULL, claimed_level INTEGER NOT NULL, claimed_frames INTEGER NOT NULL,
          game_version INTEGER NOT NULL, run_date INTEGER NOT NULL, random_state INTEGER NOT NULL,
          scroll_bits INTEGER NOT NULL,
          score INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 0, frames INTEGER NOT NULL DEFAULT 0,
          figures TEXT NOT NULL DEFAULT '',
          received_at INTEGER NOT NULL, verified_at INTEGER NOT NULL DEFAULT 0,
          lease_until INTEGER NOT NULL DEFAULT 0, token INTEGER NOT NULL DEFAULT 0,
          verifications INTEGER NOT NULL DEFAULT 0,
          hidden INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX runs_queue ON runs (state, lease_until, id);
        CREATE INDEX runs_board ON runs (board, state, hidden, score DESC, id);
        CREATE TABLE names (name TEXT PRIMARY KEY, key_hash TEXT NOT NULL, claimed_at INTEGER NOT NULL);)",
     R"(CREATE TABLE runs (
          id BIGSERIAL PRIMARY KEY,
          sha256 TEXT NOT NULL UNIQUE,
          bytes BYTEA NOT NULL,
          name TEXT NOT NULL,
          key_hash TEXT NOT NULL,
          board TEXT NOT NULL,
          state TEXT NOT NULL DEFAULT 'queued',
          reason TEXT NOT NULL DEFAULT '',
          claimed_score BIGINT NOT NULL, claimed_level BIGINT NOT NULL, claimed_frames BIGINT NOT NULL,
          game_version BIGINT NOT NULL, run_date BIGINT NOT NULL, random_state BIGINT NOT NULL,
          scroll_bits BIGINT NOT NULL,
          score BIGINT NOT NULL DEFAULT 0, level BIGINT NOT NULL DEFAULT 0, frames BIGINT NOT NULL DEFAULT 0,
          figures TEXT NOT NULL DEFAULT '',
          received_at BIGINT NOT NULL, verified_at BIGINT NOT NULL DEFAULT 0,
          lease_until BIGINT NOT NULL DEFAULT 0, token BIGINT NOT NULL DEFAULT 0,
          verifications BIGINT NOT NULL DEFAULT 0,
          hidden BOOLEAN NOT NULL DEFAULT FALSE);
        CREATE INDEX runs_queue ON runs (state, lease_until, id);
        CREATE INDEX runs_board ON runs (board, state, hidden, score DESC, id);
        CREATE TABLE names (name TEXT PRIMARY KEY, key_hash TEXT NOT NULL, claimed_at BIGINT NOT NULL);)"},
};

// Must equal the last step's number. If a step 2 were added with this left at 1, the first start
// would apply and record 2, and the next would find 2 > 1 and refuse the database as too new.
inline constexpr int kSchemaVersion = 1;
