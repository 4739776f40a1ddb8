#pragma once
// Names the play scene's data uses for the top bar, the target bar and the level labels.
void RegisterPlayComponents();
