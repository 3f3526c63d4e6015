// The game scene's picture handles; filled by InitGame, released by FinishGame.
#include "game/game_images.h"

GameImages game_images;
