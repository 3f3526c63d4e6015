// The shared store: PostgreSQL 15 through libpq, every statement sent with its parameters apart
// from its text, and the verifying queue taken with FOR UPDATE SKIP LOCKED.
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/store/migrations.h"
#include "board/store/pg_store.h"
#include "board/store/run_columns.h"

namespace {

// The address with any password cut out, for messages.
std::string ShownAddress(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t at = address.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return address;
    // The search starts past the :// so that the scheme's own colon is not taken for the one
    // before the password. With u:pw@h after the scheme, the part between that colon and the @ is
    // replaced, giving u:***@h.
    const std::size_t colon = address.find(':', scheme + 3);
    // A colon behind the @ belongs to the port, so u@h:5432 has nothing to cut and is returned
    // whole.
    if (colon == std::string::npos || colon > at) return address;
    return address.substr(0, colon) + ":***" + address.substr(at);
}

// libpq's messages end in a newline and may run to several lines: one line of them.
std::string OneLine(const char* message) {
    std::string s = message ? message : "";
    for (char& c : s) if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Owns one PGresult and clears it on leaving scope, hence no copying. Check Ok before reading, and
// Rows where a row may be lacking; a null result from libpq counts as a failure in Ok. Columns
// count from 0, and values arrive as text because Run asks for text results.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // A query that returns no rows is still a success; Rows tells the difference.
    bool Ok() const {
        const ExecStatusType s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int c) const { return std::string(PQgetvalue(r_, row, c), static_cast<std::size_t>(PQgetlength(r_, row, c))); }
    std::int64_t Int(int row, int c) const { return std::strtoll(PQgetvalue(r_, row, c), nullptr, 10); }
    // A bytea arrives as escaped text, which libpq decodes into a buffer that must be freed here.
    // Copying by the decoded length n keeps zero bytes inside a replay.
    std::string Bytes(int row, int c) const {
        std::size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, c)), &n);
        std::string out(reinterpret_cast<const char*>(b), b ? n : 0);
        PQfreemem(b);
        return out;
    }
    // libpq gives the count as text, empty for a statement that reports none, which atoi turns
    // into 0.
    int Changed() const { return std::atoi(PQcmdTuples(r_)); }
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// A statement's parameters: text, or binary where marked.
struct Params {
    // The two vectors run in parallel: each call appends to both, so the n-th call fills $n.
    // Numbers travel as decimal text and the server infers their type from the statement.
    std::vector<std::string> values;
    std::vector<int> binary;
    Params& Add(std::int64_t v) { values.push_back(std::to_string(v)); binary.push_back(0); return *this; }
    Params& Add(const std::string& v) { values.push_back(v); binary.push_back(0); return *this; }
    Params& AddBytes(const std::string& v) { values.push_back(v); binary.push_back(1); return *this; }
};

// The column numbers follow kRunColumns position by position, 0 to 19, so a change there must be
// made here and in the SQLite reader too. rank and listed are not columns; the methods that need
// them work them out.
void ReadRun(const Result& r, int row, StoredRun& run) {
    run.id = r.Int(row, 0);
    run.state = r.Text(row, 1);
    run.reason = r.Text(row, 2);
    run.name = r.Text(row, 3);
    run.board = r.Text(row, 4);
    run.score = r.Int(row, 5);
    run.level = r.Int(row, 6);
    run.frames = r.Int(row, 7);
    run.claimed_score = r.Int(row, 8);
    run.claimed_level = r.Int(row, 9);
    run.claimed_frames = r.Int(row, 10);
    run.game_version = r.Int(row, 11);
    run.run_date = r.Int(row, 12);
    // AddRun stores the value as signed 64 bits, and this cast restores the same bits: 2^64 - 1
    // goes in as -1 and comes back whole.
    run.random_state = static_cast<std::uint64_t>(r.Int(row, 13));
    run.scroll_bits = r.Int(row, 14);
    run.received_at = r.Int(row, 15);
    run.verified_at = r.Int(row, 16);
    run.verifications = r.Int(row, 17);
    // A plain boolean would arrive as t or f, which Int reads as 0; the CASE in kRunColumns makes
    // it 1 or 0.
    run.hidden = r.Int(row, 18) != 0;
    run.figures = r.Text(row, 19);
}

// Works over one connection for the life of the object. AddRun queues a run, TakeJob leases it to
// a verifier, FinishJob settles it, and ListBoard and GetListedReplay give it out while it is
// verified and not hidden. A false return means the database failed; a missing row or a lost job
// returns true and shows in the out parameters. Nothing here reconnects after a lost connection.
class PgStore final : public Store {
public:
    PgStore(PGconn* conn, std::string shown) : conn_(conn), shown_(std::move(shown)) {}
    ~PgStore() override { PQfinish(conn_); }

    std::string Where() const { return "the board's database " + shown_ + ": "; }
    // Reads the connection's latest error, so call it before another command, such as Rollback,
    // replaces the message.
    bool Fail(std::string& error) {
        error = Where() + OneLine(PQerrorMessage(conn_));
        return false;
    }

    // values points into p, so p must outlive the call, as a temporary in the caller's expression
    // does. libpq reads text parameters up to their closing zero and uses the lengths for binary
    // ones. The caller owns the result and wraps it in a Result.
    PGresult* Run(const std::string& sql, const Params& p) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const std::string& v : p.values) {
            values.push_back(v.data());
            lengths.push_back(static_cast<int>(v.size()));
        }
        return PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                            lengths.data(), p.binary.data(), 0);
    }
    bool Exec(const std::string& sql, std::string& error) {
        Result r(Run(sql, Params{}));
        return r.Ok() || Fail(error);
    }
    void Rollback() { Result r(PQexec(conn_, "ROLLBACK")); }

    // One transaction covers the lock, the check and all pending steps, so a failing step also
    // undoes the ones before it. The advisory lock ends with that transaction.
    bool Migrate(std::string& error) {
        if (!Exec("BEGIN", error)) return false;
        // Boards starting together take turns at the schema.
        bool ok = Exec("SELECT pg_advisory_xact_lock(724001)", error) &&
                  Exec("CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)", error);
        std::int64_t have = 0;
        if (ok) {
            // Read once the lock is held: of two boards starting on an empty database, the first
            // reads 0 and applies step 1, the second then reads 1 and applies nothing.
            Result r(Run("SELECT COALESCE(MAX(number), 0) FROM schema_migrations", Params{}));
            ok = r.Ok() || Fail(error);
            if (ok) have = r.Int(0, 0);
        }
        if (ok && have > kSchemaVersion) {
            error = Where() + "its schema is at step " + std::to_string(have) + ", newer than this board's " +
                    std::to_string(kSchemaVersion);
            ok = false;
        }
        for (const Migration& m : kMigrations) {
            if (!ok) break;
            if (m.number <= have) continue;
            // Several statements in one step: the simple protocol, with no parameters.
            Result step(PQexec(conn_, m.postgresql));
            ok = step.Ok() || Fail(error);
            if (ok) {
                Result mark(Run("INSERT INTO schema_migrations (number, applied_at) VALUES ($1, extract(epoch from now())::bigint)",
                                Params{}.Add(m.number)));
                ok = mark.Ok() || Fail(error);
            }
        }
        if (!ok) {
            Rollback();
            return false;
        }
        return Exec("COMMIT", error);
    }

    // Idempotent by sha256: sending the same replay again gives the first row's id and present
    // state, and the second sender's name and claims are not stored.
    bool AddRun(const NewRun& run, std::int64_t& id, std::string& state, std::string& error) override {
        Params p;
        p.Add(run.sha256).AddBytes(run.bytes).Add(run.name).Add(run.key_hash).Add(run.board)
            .Add(run.claimed_score).Add(run.claimed_level).Add(run.claimed_frames).Add(run.game_version)
            .Add(run.run_date).Add(static_cast<std::int64_t>(run.random_state)).Add(run.scroll_bits).Add(run.received_at);
        Result ins(Run("INSERT INTO runs (sha256, bytes, name, key_hash, board, claimed_score, claimed_level, claimed_frames, "
                       "game_version, run_date, random_state, scroll_bits, received_at) "
                       "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13) ON CONFLICT (sha256) DO NOTHING RETURNING id, state",
                       p));
        if (!ins.Ok()) return Fail(error);
        // RETURNING yields a row only when the insert took place. On a conflict there is none, and
        // the lookup below finds the earlier row.
        if (ins.Rows() == 1) {
            id = ins.Int(0, 0);
            state = ins.Text(0, 1);
            return true;
        }
        Result find(Run("SELECT id, state FROM runs WHERE sha256 = $1", Params{}.Add(run.sha256)));
        if (!find.Ok() || find.Rows() != 1) return Fail(error);
        id = find.Int(0, 0);
        state = find.Text(0, 1);
        return true;
    }

    // Rank is one more than the number of listed runs ahead: with 900 (id 4), 900 (id 7) and 800
    // (id 9), id 7 has one ahead and ranks 2. The condition must match kListedOrder, or GetRun and
    // ListBoard would give one run different ranks. A run that is not listed keeps 0 in both
    // fields.
    bool RankOf(StoredRun& run, std::string& error) {
        run.rank = 0;
        run.listed = 0;
        if (run.state != "verified" || run.hidden) return true;
        Result r(Run("SELECT COUNT(*) FROM runs WHERE board = $1 AND state = 'verified' AND NOT hidden "
                     "AND (score > $2 OR (score = $2 AND id < $3))",
                     Params{}.Add(run.board).Add(run.score).Add(run.id)));
        if (!r.Ok()) return Fail(error);
        run.rank = r.Int(0, 0) + 1;
        Result all(Run("SELECT COUNT(*) FROM runs WHERE board = $1 AND state = 'verified' AND NOT hidden",
                       Params{}.Add(run.board)));
        if (!all.Ok()) return Fail(error);
        run.listed = all.Int(0, 0);
        return true;
    }

    bool GetRun(std::int64_t id, StoredRun& run, bool& found, std::string& error) override {
        Result r(Run(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", Params{}.Add(id)));
        if (!r.Ok()) return Fail(error);
        found = r.Rows() == 1;
        if (!found) return true;
        ReadRun(r, 0, run);
        return RankOf(run, error);
    }

    // A hidden, queued or refused run gives the same answer as an unknown id, and bytes is then
    // left as it was.
    bool GetListedReplay(std::int64_t id, std::string& bytes, bool& found, std::string& error) override {
        Result r(Run("SELECT bytes FROM runs WHERE id = $1 AND state = 'verified' AND NOT hidden", Params{}.Add(id)));
        if (!r.Ok()) return Fail(error);
        found = r.Rows() == 1;
        if (found) bytes = r.Bytes(0, 0);
        return true;
    }

    bool ListBoard(const std::string& board, int offset, int count, std::vector<StoredRun>& runs,
                   std::string& error) override {
        Result r(Run(std::string("SELECT ") + kRunColumns +
                         " FROM runs WHERE board = $1 AND state = 'verified' AND NOT hidden ORDER BY " + kListedOrder +
                         " LIMIT $2 OFFSET $3",
                     Params{}.Add(board).Add(count).Add(offset)));
        if (!r.Ok()) return Fail(error);
        for (int i = 0; i < r.Rows(); ++i) {
            StoredRun run;
            ReadRun(r, i, run);
            // The first row at offset 20 ranks 21. Only rank is worked out here, not listed.
            run.rank = offset + i + 1;
            runs.push_back(std::move(run));
        }
        return true;
    }

    // FinishJob sets verified_at on refused runs too, so this is the latest decision first.
    bool ListRefused(int count, std::vector<StoredRun>& runs, std::string& error) override {
        Result r(Run(std::string("SELECT ") + kRunColumns +
                         " FROM runs WHERE state = 'refused' ORDER BY verified_at DESC, id DESC LIMIT $1",
                     Params{}.Add(count)));
        if (!r.Ok()) return Fail(error);
        for (int i = 0; i < r.Rows(); ++i) {
            StoredRun run;
            ReadRun(r, i, run);
            runs.push_back(std::move(run));
        }
        return true;
    }

    // A name enters the table when FinishJob accepts a run, so one used just by queued runs reads
    // as Free. FinishJob decides ownership again inside its own transaction.
    bool NameOwnerOf(const std::string& name, const std::string& key_hash, NameOwner& owner,
                     std::string& error) override {
        Result r(Run("SELECT key_hash FROM names WHERE name = $1", Params{}.Add(name)));
        if (!r.Ok()) return Fail(error);
        owner = r.Rows() == 0 ? NameOwner::Free : r.Text(0, 0) == key_hash ? NameOwner::Same : NameOwner::Other;
        return true;
    }

    // Leased runs count too, since a run stays 'queued' until it is settled.
    bool QueuedCount(std::int64_t& count, std::string& error) override {
        Result r(Run("SELECT COUNT(*) FROM runs WHERE state = 'queued'", Params{}));
        if (!r.Ok()) return Fail(error);
        count = r.Int(0, 0);
        return true;
    }

    // Leases the lowest queued id whose lease has run out; a new run has lease_until 0. Of two
    // verifiers asking together, the second skips the row the first has locked and takes the next.
    // Each take raises token: if a verifier holding token 1 lets its lease lapse and another takes
    // the run, the token is 2 and the first one's FinishJob matches nothing. With no run free, job
    // stays empty and the call succeeds.
    bool TakeJob(std::int64_t now_ms, std::int64_t lease_until_ms, std::optional<Job>& job,
                 std::string& error) override {
        job.reset();
        Result r(Run("UPDATE runs SET lease_until = $1, token = token + 1 WHERE id = "
                     "(SELECT id FROM runs WHERE state = 'queued' AND lease_until < $2 ORDER BY id LIMIT 1 "
                     "FOR UPDATE SKIP LOCKED) RETURNING id, token, bytes",
                     Params{}.Add(lease_until_ms).Add(now_ms)));
        if (!r.Ok()) return Fail(error);
        if (r.Rows() == 1) job = Job{r.Int(0, 0), r.Int(0, 1), r.Bytes(0, 2)};
        return true;
    }

    // Settles a run for the holder of its latest token; a stale job changes nothing and returns
    // true with settled false. A lapsed lease alone does not bar the holder, as the token stands
    // until another take. The name claim and the verdict commit together or not at all.
    bool FinishJob(const Job& job, const JobResult& result, std::int64_t now, bool& settled,
                   std::string& error) override {
        settled = false;
        if (!Exec("BEGIN", error)) return false;
        bool ok = true;
        std::string state = result.accepted ? "verified" : "refused";
        std::string reason = result.reason;
        // The row first, so two verifiers settling one run wait for each other here.
        Result row(Run("SELECT name, key_hash FROM runs WHERE id = $1 AND state = 'queued' AND token = $2 FOR UPDATE",
                       Params{}.Add(job.id).Add(job.token)));
        ok = row.Ok() || Fail(error);
        const bool ours = ok && row.Rows() == 1;
        if (ours && result.accepted) {
            // If another transaction is claiming the same name, this insert waits for it to end
            // and then does nothing, so the select below reads the winner's key.
            Result claim(Run("INSERT INTO names (name, key_hash, claimed_at) VALUES ($1, $2, $3) ON CONFLICT (name) DO NOTHING",
                             Params{}.Add(row.Text(0, 0)).Add(row.Text(0, 1)).Add(now)));
            ok = claim.Ok() || Fail(error);
            if (ok) {
                Result owner(Run("SELECT key_hash FROM names WHERE name = $1", Params{}.Add(row.Text(0, 0))));
                ok = (owner.Ok() && owner.Rows() == 1) || Fail(error);
                // The verdict turns to refused, but the verifier's score, level, frames and
                // figures are still stored below.
                if (ok && owner.Text(0, 0) != row.Text(0, 1)) {
                    state = "refused";
                    reason = "the name belongs to another player";
                }
            }
        }
        if (ours && ok) {
            Result s(Run("UPDATE runs SET state = $1, reason = $2, score = $3, level = $4, frames = $5, figures = $6, "
                         "verified_at = $7, verifications = verifications + 1 WHERE id = $8 AND state = 'queued' AND token = $9",
                         Params{}.Add(state).Add(reason).Add(result.score).Add(result.level).Add(result.frames)
                             .Add(result.figures).Add(now).Add(job.id).Add(job.token)));
            ok = s.Ok() || Fail(error);
            settled = ok && s.Changed() == 1;
        }
        if (!ok) {
            // After a failed statement PostgreSQL rejects further commands until the transaction
            // ends, so without this the connection could not serve the next call.
            Rollback();
            settled = false;
            return false;
        }
        return Exec("COMMIT", error);
    }

    bool SetHidden(std::int64_t id, bool hidden, bool& found, std::string& error) override {
        Result r(Run("UPDATE runs SET hidden = $1 WHERE id = $2", Params{}.Add(std::string(hidden ? "true" : "false")).Add(id)));
        if (!r.Ok()) return Fail(error);
        // Matched rows are counted, so hiding a run that is already hidden still reports found.
        found = r.Changed() == 1;
        return true;
    }

    // Gives libpq's last known state without asking the server; Ping makes the round trip.
    bool Usable() const override { return PQstatus(conn_) == CONNECTION_OK; }

    bool Ping(std::string& error) override {
        Result r(Run("SELECT 1", Params{}));
        return r.Ok() || Fail(error);
    }

private:
    PGconn* conn_;
    std::string shown_;
};

}  // namespace

std::unique_ptr<Store> OpenPgStore(const std::string& address, std::string& error, bool migrate) {
    const std::string shown = ShownAddress(address);
    PGconn* conn = PQconnectdb(address.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = "the board's database " + shown + " cannot be reached: " + OneLine(conn ? PQerrorMessage(conn) : "out of memory");
        // A failed connection still has a handle to release, and PQfinish accepts null.
        PQfinish(conn);
        return nullptr;
    }
    // The store owns conn from here, so the returns below close it through the destructor and must
    // not call PQfinish.
    auto store = std::make_unique<PgStore>(conn, shown);
    {
        // Silences the notice that CREATE TABLE IF NOT EXISTS gives for an existing table, which
        // libpq prints to stderr by default; so it comes before Migrate.
        Result quiet(PQexec(conn, "SET client_min_messages = warning"));
    }
    // The number is the major version times 10000 plus the minor: 14.9 reports 140009 and is
    // turned away, 15.0 reports 150000.
    if (PQserverVersion(conn) < 150000) {
        error = store->Where() + "PostgreSQL 15 or newer is needed, this server is " + std::to_string(PQserverVersion(conn));
        return nullptr;
    }
    if (migrate && !store->Migrate(error)) return nullptr;
    return store;
}
