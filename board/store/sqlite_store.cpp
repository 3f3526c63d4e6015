// The embedded store: one SQLite file in the data folder, in WAL mode, shared by the board and
// its verifiers, every statement prepared.
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/store/migrations.h"
#include "board/store/run_columns.h"
#include "board/store/sqlite_store.h"

namespace {

// One prepared statement, finalised when it goes.
class Statement {
public:
    // A failed prepare leaves the handle null, which ok reports and Prepared turns into an error
    // message. Finalising null does nothing, so the destructor needs no check.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    // Parameters count from 1, while the column readers below count from 0. Each Bind returns the
    // statement so that calls chain up to Step.
    Statement& Bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); return *this; }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound string may be gone before
        // Step runs.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return sqlite3_step(stmt_); }
    std::int64_t Int(int c) { return sqlite3_column_int64(stmt_, c); }
    // Reads TEXT and BLOB columns alike; taking the length from SQLite keeps zero bytes inside a
    // replay. NULL and a zero-length blob both come as a null pointer and give an empty string.
    // The bytes are copied because SQLite's pointer ends with the next Step or the finalise.
    std::string Text(int c) {
        const void* p = sqlite3_column_blob(stmt_, c);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Call it only after Step returned SQLITE_ROW. The column numbers are the positions in
// kRunColumns, 0 to 19, and must change together with that list.
void ReadRun(Statement& s, StoredRun& r) {
    r.id = s.Int(0);
    r.state = s.Text(1);
    r.reason = s.Text(2);
    r.name = s.Text(3);
    r.board = s.Text(4);
    r.score = s.Int(5);
    r.level = s.Int(6);
    r.frames = s.Int(7);
    r.claimed_score = s.Int(8);
    r.claimed_level = s.Int(9);
    r.claimed_frames = s.Int(10);
    r.game_version = s.Int(11);
    r.run_date = s.Int(12);
    // Undoes the cast in AddRun: SQLite integers are signed, so a value of 2^63 or more is held as
    // a negative number with the same bits.
    r.random_state = static_cast<std::uint64_t>(s.Int(13));
    r.scroll_bits = s.Int(14);
    r.received_at = s.Int(15);
    r.verified_at = s.Int(16);
    r.verifications = s.Int(17);
    r.hidden = s.Int(18) != 0;
    r.figures = s.Text(19);
}

// Gives the same results as the PostgreSQL store over one SQLite handle, with the file's single
// write lock in place of row locks. Each method prepares its statements as locals, steps them and
// reports a database failure by returning false with error filled. A run goes from AddRun through
// TakeJob to FinishJob, which alone moves it out of 'queued'.
class SqliteStore final : public Store {
public:
    SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    // sqlite3_close refuses while a statement is open. Statements live as locals in the methods,
    // so they are finalised before the store goes.
    ~SqliteStore() override { sqlite3_close(db_); }

    // sqlite3_exec runs all the statements in the text, which a migration step relies on, and
    // drops any rows. The message is SQLite's allocation: it is copied into error first, then
    // freed.
    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error = Where() + (message ? message : sqlite3_errmsg(db_));
            sqlite3_free(message);
            return false;
        }
        return true;
    }
    std::string Where() const { return "the board's database " + path_ + ": "; }
    // sqlite3_errmsg describes the most recent call on the handle, so use this before Rollback or
    // another statement.
    bool Fail(std::string& error) {
        error = Where() + sqlite3_errmsg(db_);
        return false;
    }
    bool Prepared(Statement& s, std::string& error) { return s.ok() || Fail(error); }
    void Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

    bool Migrate(std::string& error) {
        // IMMEDIATE takes the write lock before the step number is read. Of two boards starting
        // together, the second waits here, then finds the steps recorded and applies none. All
        // pending steps share this transaction, so one failure undoes them all.
        if (!Exec("BEGIN IMMEDIATE", error)) return false;
        bool ok = Exec("CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)", error);
        std::int64_t have = 0;
        if (ok) {
            Statement s(db_, "SELECT COALESCE(MAX(number), 0) FROM schema_migrations");
            // Prepared fills error itself but a failed Step does not, so Fail is called below if
            // error is still empty. That test needs error to be empty on entry, as it is from
            // OpenSqliteStore.
            ok = Prepared(s, error) && s.Step() == SQLITE_ROW;
            if (ok) have = s.Int(0);
            else if (error.empty()) Fail(error);
        }
        // Stops a board from running on a schema it does not know: with 2 recorded and
        // kSchemaVersion at 1, the start fails.
        if (ok && have > kSchemaVersion) {
            error = Where() + "its schema is at step " + std::to_string(have) + ", newer than this board's " +
                    std::to_string(kSchemaVersion);
            ok = false;
        }
        for (const Migration& m : kMigrations) {
            if (!ok) break;
            if (m.number <= have) continue;
            ok = Exec(m.sqlite, error);
            if (ok) {
                // strftime returns text, which the INTEGER column turns into a number of seconds.
                Statement s(db_, "INSERT INTO schema_migrations (number, applied_at) VALUES (?, strftime('%s','now'))");
                ok = Prepared(s, error) && (s.Bind(1, m.number).Step() == SQLITE_DONE || Fail(error));
            }
        }
        if (!ok) {
            Rollback();
            return false;
        }
        return Exec("COMMIT", error);
    }

    // The UNIQUE sha256 decides whether a replay is new. Sending one again leaves the stored row
    // as it is, so the first sender's name, key and claims stand.
    bool AddRun(const NewRun& run, std::int64_t& id, std::string& state, std::string& error) override {
        Statement insert(db_,
            "INSERT INTO runs (sha256, bytes, name, key_hash, board, claimed_score, claimed_level, claimed_frames, "
            "game_version, run_date, random_state, scroll_bits, received_at) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (sha256) DO NOTHING");
        if (!Prepared(insert, error)) return false;
        insert.Bind(1, run.sha256).BindBlob(2, run.bytes).Bind(3, run.name).Bind(4, run.key_hash).Bind(5, run.board)
            .Bind(6, run.claimed_score).Bind(7, run.claimed_level).Bind(8, run.claimed_frames)
            .Bind(9, run.game_version).Bind(10, run.run_date).Bind(11, static_cast<std::int64_t>(run.random_state))
            .Bind(12, run.scroll_bits).Bind(13, run.received_at);
        if (insert.Step() != SQLITE_DONE) return Fail(error);
        Statement find(db_, "SELECT id, state FROM runs WHERE sha256 = ?");
        if (!Prepared(find, error)) return false;
        // Runs after an insert and after a conflict alike, so id and state come from the stored
        // row in both cases: 'queued' for a new run, perhaps 'verified' for one sent before.
        if (find.Bind(1, run.sha256).Step() != SQLITE_ROW) return Fail(error);
        id = find.Int(0);
        state = find.Text(1);
        return true;
    }

    // Counts the listed runs ahead and adds one. A tie goes to the lower id, as in kListedOrder:
    // for scores 500 (id 2) and 500 (id 5), id 5 has one ahead and ranks 2. Runs that are not
    // listed return early with both fields 0.
    bool RankOf(StoredRun& run, std::string& error) {
        run.rank = 0;
        run.listed = 0;
        if (run.state != "verified" || run.hidden) return true;
        Statement s(db_,
            "SELECT COUNT(*) FROM runs WHERE board = ? AND state = 'verified' AND hidden = 0 "
            "AND (score > ? OR (score = ? AND id < ?))");
        if (!Prepared(s, error)) return false;
        // The score is bound twice because each plain ? is a parameter of its own.
        if (s.Bind(1, run.board).Bind(2, run.score).Bind(3, run.score).Bind(4, run.id).Step() != SQLITE_ROW)
            return Fail(error);
        run.rank = s.Int(0) + 1;
        Statement all(db_, "SELECT COUNT(*) FROM runs WHERE board = ? AND state = 'verified' AND hidden = 0");
        if (!Prepared(all, error)) return false;
        if (all.Bind(1, run.board).Step() != SQLITE_ROW) return Fail(error);
        run.listed = all.Int(0);
        return true;
    }

    bool GetRun(std::int64_t id, StoredRun& run, bool& found, std::string& error) override {
        Statement s(db_, std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?");
        if (!Prepared(s, error)) return false;
        const int rc = s.Bind(1, id).Step();
        // Step has three outcomes here: a row, SQLITE_DONE for an unknown id, which succeeds with
        // found false, and anything else, which is an error.
        found = rc == SQLITE_ROW;
        if (!found) return rc == SQLITE_DONE || Fail(error);
        ReadRun(s, run);
        return RankOf(run, error);
    }

    // The state and hidden tests sit in the query, so a run that is not listed looks the same as
    // one that does not exist.
    bool GetListedReplay(std::int64_t id, std::string& bytes, bool& found, std::string& error) override {
        Statement s(db_, "SELECT bytes FROM runs WHERE id = ? AND state = 'verified' AND hidden = 0");
        if (!Prepared(s, error)) return false;
        const int rc = s.Bind(1, id).Step();
        found = rc == SQLITE_ROW;
        if (!found) return rc == SQLITE_DONE || Fail(error);
        bytes = s.Text(0);
        return true;
    }

    bool ListBoard(const std::string& board, int offset, int count, std::vector<StoredRun>& runs,
                   std::string& error) override {
        Statement s(db_, std::string("SELECT ") + kRunColumns +
                             " FROM runs WHERE board = ? AND state = 'verified' AND hidden = 0 ORDER BY " +
                             kListedOrder + " LIMIT ? OFFSET ?");
        if (!Prepared(s, error)) return false;
        s.Bind(1, board).Bind(2, count).Bind(3, offset);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            StoredRun r;
            ReadRun(s, r);
            // The rank is counted from the vector's size, so runs must be empty on entry: at
            // offset 20 the first row gets 20 + 0 + 1 = 21.
            r.rank = offset + static_cast<std::int64_t>(runs.size()) + 1;
            runs.push_back(std::move(r));
        }
        // The loop also ends on an error, so the last code tells a finished list from a broken
        // one. After an error the rows read so far remain in runs.
        return rc == SQLITE_DONE || Fail(error);
    }

    bool ListRefused(int count, std::vector<StoredRun>& runs, std::string& error) override {
        Statement s(db_, std::string("SELECT ") + kRunColumns +
                             " FROM runs WHERE state = 'refused' ORDER BY verified_at DESC, id DESC LIMIT ?");
        if (!Prepared(s, error)) return false;
        s.Bind(1, count);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            StoredRun r;
            ReadRun(s, r);
            runs.push_back(std::move(r));
        }
        return rc == SQLITE_DONE || Fail(error);
    }

    // SQLITE_DONE means that no accepted run has claimed the name yet. The answer can change
    // before a run is settled, so FinishJob checks the owner again under the write lock.
    bool NameOwnerOf(const std::string& name, const std::string& key_hash, NameOwner& owner,
                     std::string& error) override {
        Statement s(db_, "SELECT key_hash FROM names WHERE name = ?");
        if (!Prepared(s, error)) return false;
        const int rc = s.Bind(1, name).Step();
        if (rc == SQLITE_DONE) owner = NameOwner::Free;
        else if (rc == SQLITE_ROW) owner = s.Text(0) == key_hash ? NameOwner::Same : NameOwner::Other;
        else return Fail(error);
        return true;
    }

    bool QueuedCount(std::int64_t& count, std::string& error) override {
        Statement s(db_, "SELECT COUNT(*) FROM runs WHERE state = 'queued'");
        if (!Prepared(s, error)) return false;
        if (s.Step() != SQLITE_ROW) return Fail(error);
        count = s.Int(0);
        return true;
    }

    // Picks the lowest queued id whose lease ended before now_ms, so a lease ending exactly at
    // now_ms still holds. The raised token marks the new holder and makes an earlier holder's
    // FinishJob match no row. If nothing is free, job stays empty and the call returns true.
    bool TakeJob(std::int64_t now_ms, std::int64_t lease_until_ms, std::optional<Job>& job,
                 std::string& error) override {
        job.reset();
        // One statement, so the choice and the lease are one atomic step under SQLite's write lock.
        Statement s(db_,
            "UPDATE runs SET lease_until = ?, token = token + 1 WHERE id = "
            "(SELECT id FROM runs WHERE state = 'queued' AND lease_until < ? ORDER BY id LIMIT 1) "
            "RETURNING id, token, bytes");
        if (!Prepared(s, error)) return false;
        const int rc = s.Bind(1, lease_until_ms).Bind(2, now_ms).Step();
        if (rc == SQLITE_ROW) {
            job = Job{s.Int(0), s.Int(1), s.Text(2)};
            // The first Step has made the change and returned its row, but the implicit
            // transaction commits when the statement finishes. Stepping on to SQLITE_DONE does
            // that here, where a failure can be reported.
            if (s.Step() != SQLITE_DONE) return Fail(error);
            return true;
        }
        return rc == SQLITE_DONE || Fail(error);
    }

    // Writes the verdict if the job still holds the run's latest token. A stale job passes through
    // with no row changed: the claim selects nothing, the update matches nothing, and the call
    // returns true with settled false.
    bool FinishJob(const Job& job, const JobResult& result, std::int64_t now, bool& settled,
                   std::string& error) override {
        settled = false;
        // Taking the write lock first keeps other writers out between the claim, the owner check
        // and the update, so no row lock is needed.
        if (!Exec("BEGIN IMMEDIATE", error)) return false;
        bool ok = true;
        std::string state = result.accepted ? "verified" : "refused";
        std::string reason = result.reason;
        if (result.accepted) {
            // The first accepted run under a name claims it for its key.
            Statement claim(db_,
                "INSERT INTO names (name, key_hash, claimed_at) SELECT name, key_hash, ? FROM runs "
                "WHERE id = ? AND state = 'queued' AND token = ? ON CONFLICT (name) DO NOTHING");
            // Name and key come from the run's own row, and the token test keeps a stale job from
            // claiming a name. If the name is already taken, the insert does nothing and the owner
            // check decides.
            ok = Prepared(claim, error) && (claim.Bind(1, now).Bind(2, job.id).Bind(3, job.token).Step() == SQLITE_DONE || Fail(error));
            if (ok) {
                // Yields 1 if the name belongs to this run's key and 0 if it belongs to another,
                // which turns an accepted run into a refused one. No row means the name is
                // unclaimed or the run is gone, and the verdict is left alone.
                Statement owner(db_, "SELECT n.key_hash = r.key_hash FROM runs r JOIN names n ON n.name = r.name WHERE r.id = ?");
                ok = Prepared(owner, error);
                const int rc = ok ? owner.Bind(1, job.id).Step() : SQLITE_ERROR;
                if (ok && rc == SQLITE_ROW && owner.Int(0) == 0) {
                    state = "refused";
                    reason = "the name belongs to another player";
                } else if (ok && rc != SQLITE_ROW && rc != SQLITE_DONE) {
                    ok = Fail(error);
                }
            }
        }
        if (ok) {
            Statement s(db_,
                "UPDATE runs SET state = ?, reason = ?, score = ?, level = ?, frames = ?, figures = ?, verified_at = ?, "
                "verifications = verifications + 1 WHERE id = ? AND state = 'queued' AND token = ?");
            ok = Prepared(s, error);
            if (ok) {
                s.Bind(1, state).Bind(2, reason).Bind(3, result.score).Bind(4, result.level).Bind(5, result.frames)
                    .Bind(6, result.figures).Bind(7, now).Bind(8, job.id).Bind(9, job.token);
                ok = s.Step() == SQLITE_DONE || Fail(error);
                // sqlite3_changes reports on the latest completed insert, update or delete, so it
                // is read before any other write. 0 means the run was already settled or taken
                // again.
                settled = ok && sqlite3_changes(db_) == 1;
            }
        }
        if (!ok) {
            // Gives up the write lock and undoes a name claimed above, so a name is not held by a
            // run whose verdict was not stored.
            Rollback();
            settled = false;
            return false;
        }
        return Exec("COMMIT", error);
    }

    bool SetHidden(std::int64_t id, bool hidden, bool& found, std::string& error) override {
        Statement s(db_, "UPDATE runs SET hidden = ? WHERE id = ?");
        if (!Prepared(s, error)) return false;
        if (s.Bind(1, hidden ? 1 : 0).Bind(2, id).Step() != SQLITE_DONE) return Fail(error);
        // Rows matched by the WHERE count even if the value was already set, so found tells
        // whether the id exists.
        found = sqlite3_changes(db_) == 1;
        return true;
    }

    bool Ping(std::string& error) override {
        Statement s(db_, "SELECT 1");
        return Prepared(s, error) && (s.Step() == SQLITE_ROW || Fail(error));
    }

private:
    sqlite3* db_;
    std::string path_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& data_dir, std::string& error, bool migrate) {
    const std::string path = data_dir + "/board.sqlite";
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking on the handle, so a store must not be used by two threads
    // at once.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "the board's database " + path + " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands back a handle even when opening fails, and it must be closed after
        // its message is read; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The store owns db from here, so the returns below close it through the destructor.
    auto store = std::make_unique<SqliteStore>(db, path);
    // Verifiers and boards write the one file from several processes: they wait their turn.
    sqlite3_busy_timeout(db, 10000);
    std::string why;
    // FULL: a run answered 202 is on the disk before the answer, even if the machine loses power.
    if (!store->Exec("PRAGMA journal_mode=WAL", why) || !store->Exec("PRAGMA synchronous=FULL", why) ||
        !store->Exec("PRAGMA foreign_keys=ON", why)) {
        error = why;
        return nullptr;
    }
    {
        Statement check(db, "PRAGMA journal_mode");
        if (!check.ok() || check.Step() != SQLITE_ROW || check.Text(0) != "wal") {
            error = store->Where() + "cannot be put in WAL mode";
            return nullptr;
        }
    }
    // Without migrate, the schema is neither created nor compared with kSchemaVersion.
    if (migrate && !store->Migrate(why)) {
        error = why;
        return nullptr;
    }
    return store;
}
