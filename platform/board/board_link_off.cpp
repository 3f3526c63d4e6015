// The link where there is no network client (the browser build): always off, every run not
// queued, every fetch failed with its reason.
#include "platform/board/board_link.h"

namespace {
// The single reason this build gives: returned as the refusal, stored in `error` or a fetch's
// `reason`, or printed.
constexpr const char* kNoLink = "this build of the game has no board link";
BoardDaily daily;
BoardList list;
BoardDownload download;
}  // namespace

std::string BoardAddressRefusal(std::string_view) { return kNoLink; }
// An empty address is success, because the caller asked for no link, and `error` keeps what it
// held. A set address is refused whatever its form.
bool StartBoardLink(const BoardLinkConfig& config, std::string& error) {
    if (config.address.empty()) return true;
    error = kNoLink;
    return false;
}
void StopBoardLink() {}
bool BoardLinkRunning() { return false; }
void PollBoardLink() {}
// Claims success though nothing is copied, so queueing a kept run brings the caller no error to
// show; `error` is not written.
bool QueueRunForBoard(const std::string&, std::string&) { return true; }
std::string BoardRunStateText(const BoardRunState&) { return ""; }
BoardRunState BoardStateOfRun(std::string_view) { return {}; }
// The state goes straight to Failed inside the request, with no Fetching stage and no poll needed.
// The values are positional, so they must follow the field order of BoardDaily.
void RequestBoardDaily() { daily = {BoardFetch::Failed, "", 0, false, 0, "", kNoLink}; }
const BoardDaily& BoardDailyState() { return daily; }
void RequestBoardList(std::string_view board) { list = {BoardFetch::Failed, std::string(board), {}, kNoLink}; }
const BoardList& BoardListState() { return list; }
void RequestBoardReplay(std::int64_t id, const std::string&) { download = {BoardFetch::Failed, id, "", kNoLink}; }
const BoardDownload& BoardDownloadState() { return download; }
bool SendPendingRuns(const BoardLinkConfig&, std::FILE*, double) { return false; }
bool SendRunNow(const BoardLinkConfig&, const std::string&, std::FILE* out, double) {
    std::fprintf(out, "board: %s\n", kNoLink);
    return false;
}
