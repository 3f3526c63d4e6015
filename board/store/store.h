// The board's store: one connection to the database that keeps runs, names and the verifying
// queue, behind one interface with a SQLite and a PostgreSQL implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A run as the board keeps it. The numbers a board lists are the verifier's (score, level,
// frames); the claimed_ ones are what the file said.
struct StoredRun {
    std::int64_t id = 0;
    std::string state;        // "queued", "verified" or "refused"
    std::string reason;       // why it was refused
    std::string name;
    std::string board;        // "open" or the day "YYYY-MM-DD"
    std::int64_t score = 0, level = 0, frames = 0;  // the verifier's, once verified
    std::int64_t claimed_score = 0, claimed_level = 0, claimed_frames = 0;
    std::int64_t game_version = 0;
    std::int64_t run_date = 0;          // seconds since 1970 UTC when the run started
    std::uint64_t random_state = 0;
    std::int64_t scroll_bits = 0;
    std::int64_t received_at = 0;       // seconds since 1970 UTC
    std::int64_t verified_at = 0;
    std::int64_t verifications = 0;     // how many verifiers finished it: one, once done
    bool hidden = false;
    std::string figures;                // the verifier's input figures, a JSON object, or ""
    std::int64_t rank = 0;              // on its board, when listed; 0 when not
    std::int64_t listed = 0;            // the runs its board lists, when it is listed; 0 when not
};

// What an upload brings to be kept.
struct NewRun {
    std::string sha256;      // of the bytes, hex: the same bytes are one run
    std::string bytes;
    std::string name;
    std::string key_hash;    // hex SHA-256 of the player's key; the key itself is never kept
    std::string board;
    std::int64_t claimed_score = 0, claimed_level = 0, claimed_frames = 0;
    std::int64_t game_version = 0, run_date = 0, scroll_bits = 0;
    std::uint64_t random_state = 0;
    std::int64_t received_at = 0;
};

// A job a verifier holds: the run and the token its finish must show.
struct Job {
    std::int64_t id = 0;
    std::int64_t token = 0;
    std::string bytes;
};

// What a verifier found.
struct JobResult {
    bool accepted = false;
    bool retry = false;   // the verifier failed, not the run: left queued, taken again later
    std::string reason;
    std::int64_t score = 0, level = 0, frames = 0;
    std::string figures;  // JSON object
};

enum class NameOwner { Free, Same, Other };

class Store {
public:
    virtual ~Store() = default;

    // Keeps a new run, or finds the one with the same bytes. On a failure returns false with
    // `error` set.
    virtual bool AddRun(const NewRun& run, std::int64_t& id, std::string& state, std::string& error) = 0;
    virtual bool GetRun(std::int64_t id, StoredRun& run, bool& found, std::string& error) = 0;
    // The replay of a listed run (verified and not hidden).
    virtual bool GetListedReplay(std::int64_t id, std::string& bytes, bool& found, std::string& error) = 0;
    // A board's listed runs, best first, `count` from `offset`.
    virtual bool ListBoard(const std::string& board, int offset, int count, std::vector<StoredRun>& runs,
                           std::string& error) = 0;
    virtual bool ListRefused(int count, std::vector<StoredRun>& runs, std::string& error) = 0;
    virtual bool NameOwnerOf(const std::string& name, const std::string& key_hash, NameOwner& owner,
                             std::string& error) = 0;
    virtual bool QueuedCount(std::int64_t& count, std::string& error) = 0;
    // Takes the oldest queued run whose lease has run out, and leases it until `lease_until_ms`.
    virtual bool TakeJob(std::int64_t now_ms, std::int64_t lease_until_ms, std::optional<Job>& job,
                         std::string& error) = 0;
    // Settles a job, once: false in `settled` when the lease was lost to another verifier that
    // took it since, or the run is settled already. An accepted run claims its name for its key;
    // a name another key claimed first refuses it.
    virtual bool FinishJob(const Job& job, const JobResult& result, std::int64_t now, bool& settled,
                           std::string& error) = 0;
    virtual bool SetHidden(std::int64_t id, bool hidden, bool& found, std::string& error) = 0;
    virtual bool Ping(std::string& error) = 0;
    // False once the connection is lost for good: the pool drops it and opens another.
    virtual bool Usable() const { return true; }
};

// Opens the store: `database` is a postgresql:// address, or empty for the SQLite file in
// `data_dir`. Checks and applies the numbered migrations, unless `migrate` is false (a further
// connection of a process whose first did). On failure returns null and `error` is one line
// naming the database and the reason.
std::unique_ptr<Store> OpenStore(const std::string& database, const std::string& data_dir, std::string& error,
                                 bool migrate = true);

// The connections a server shares among its threads: each takes one for a request and gives it
// back, and waits while all `most` are out. Few are better for SQLite: its readers in one file
// contend for a handful of locks, and wait in sleeps of milliseconds when there are many.
class StorePool {
public:
    StorePool(std::string database, std::string data_dir, std::unique_ptr<Store> first, int most);
    class Lease {
    public:
        Lease(StorePool& pool, std::unique_ptr<Store> store) : pool_(pool), store_(std::move(store)) {}
        Lease(Lease&&) = default;
        ~Lease();
        Store* operator->() { return store_.get(); }
        explicit operator bool() const { return store_ != nullptr; }
    private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
    };
    // A connection, or an empty lease with `error` set when a new one cannot be opened.
    Lease Take(std::string& error);

private:
    friend class Lease;
    std::string database_, data_dir_;
    int most_;
    int open_ = 0;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Store>> idle_;
};
