// Full screen in the browser: the page's own (the document's), asked for by the game's key or
// menu, and the setting kept true to what the page is, whoever changed it (the browser leaves
// full screen on Escape by itself).
#pragma once

namespace sdl_kit {

// Asks the browser to take the page to full screen or out of it. The browser may refuse (no
// click or key of the player's just before): the page then says why on its console.
void AskPageFullscreen(bool full);
// Called once a frame: when the page's full screen is not what the kit holds, the kit, its
// cursor and the saved setting follow the page.
void FollowPageFullscreen();

}  // namespace sdl_kit
