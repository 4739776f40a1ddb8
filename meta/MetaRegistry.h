#pragma once
// Makes the map and meta game's components (the tutorial) known to scene files and templates.
void RegisterMetaComponents();
