// The board's JSON routes under /api/v1/ and /healthz.
#pragma once

namespace httplib { class Server; }
struct BoardContext;

// The limits every board's server keeps (the body's size, slow clients' timeouts) and the
// {"reason"} of an answer the library itself gives, such as a 413 before any route runs.
void SetServerLimits(httplib::Server& server);
void AddApiRoutes(httplib::Server& server, BoardContext& board);
