// Fuzzes the board's upload path end to end: the input is an upload's body, sent over loopback
// to the board's own routes on an embedded store, and what the board queues is played by the
// verifier in this process. The board must answer 202, 400 or 413 with a reason, never queue
// what the reader refuses, and the verifier must refuse with a reason or accept only what
// matches the file. Any crash, hang or sanitizer report is a finding.
#include <httplib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "board/http/api.h"
#include "board/http/board_context.h"
#include "board/store/store.h"
#include "board/verify/verify_run.h"
#include "platform/replay/replay_file.h"

namespace {

struct Board {
    std::unique_ptr<StorePool> pool;
    std::unique_ptr<BoardContext> context;
    httplib::Server server;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

Board& TheBoard() {
    static Board* board = [] {
        auto* b = new Board;
        static char folder[] = "/tmp/blazewick-upload-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] {
            for (const char* name : {"/board.sqlite", "/board.sqlite-wal", "/board.sqlite-shm"})
                unlink((std::string(folder) + name).c_str());
            unlink((std::string(folder) + "/Hiscore.sav").c_str());
            rmdir(folder);
        });
        // The game keeps its best score in the working folder, as a watched run does (libFuzzer
        // is given its folders as absolute paths: scripts/fuzz.sh).
        if (chdir(folder) != 0) std::abort();
        std::string error;
        std::unique_ptr<Store> store = OpenStore("", folder, error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        BoardSettings settings;
        settings.data_dir = folder;
        settings.upload_rate = 1000000000;
        settings.queue_limit = 1000000000;
        b->pool = std::make_unique<StorePool>("", folder, std::move(store), 1);
        b->context.reset(new BoardContext{settings, std::string(64, '7'), b->pool.get(), UploadLimiter(settings.upload_rate)});
        SetServerLimits(b->server);
        AddApiRoutes(b->server, *b->context);
        b->port = b->server.bind_to_any_port("127.0.0.1");
        std::thread([b] { b->server.listen_after_bind(); }).detach();
        b->client = std::make_unique<httplib::Client>("127.0.0.1", b->port);
        b->client->set_read_timeout(30);
        return b;
    }();
    return *board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Board& board = TheBoard();
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto res = board.client->Post("/api/v1/runs", {{"Blazewick-Name", "Fuzz"}, {"Blazewick-Key", std::string(32, 'a')}},
                                  body, "application/octet-stream");
    if (!res) std::abort();
    const nlohmann::json answer = nlohmann::json::parse(res->body, nullptr, false);
    Replay replay;
    std::string reason;
    const bool readable = DecodeReplay(body, replay, reason);
    if (res->status == 400 || res->status == 413) {
        if (!answer.is_object() || !answer.contains("reason") || answer["reason"].get<std::string>().empty()) std::abort();
        return 0;
    }
    if (res->status != 202 || !readable || !answer.contains("id")) std::abort();

    // What was queued, played as a verifier plays it, with a short cap so each input is quick.
    VerifyLimits limits;
    limits.max_frames = 60 * 60;
    const VerifyOutcome outcome = VerifyRunBytes(body, limits);
    if (outcome.accepted) {
        if (outcome.score != replay.header.score || outcome.level != replay.header.level ||
            outcome.frames != replay.header.frames)
            std::abort();
    } else if (outcome.reason.empty()) {
        std::abort();
    }
    return 0;
}
