// The one PostgreSQL a test program starts, at its first use, and stops at its end.
#pragma once

#include "tests/board/board_fixture.h"

PostgresServer& SharedPostgres();
