// The board's JSON routes under /api/v1/ and /healthz.
#pragma once

namespace httplib { class Server; }
struct BoardContext;

void AddApiRoutes(httplib::Server& server, BoardContext& board);
