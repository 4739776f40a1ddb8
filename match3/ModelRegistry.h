#pragma once
// Registers the board model, the level loader and the progress managers by type name.
void RegisterModelComponents();
