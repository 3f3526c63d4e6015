// The board's own HTML pages: the best runs at /, and each run's page at /runs/ID.
#pragma once

#include <string>
#include <string_view>

namespace httplib { class Server; }
struct BoardContext;

// Text made safe for HTML, in an element or a quoted attribute.
std::string EscapeHtml(std::string_view text);

void AddPageRoutes(httplib::Server& server, BoardContext& board);
