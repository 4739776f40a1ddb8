#pragma once
// Makes the map and meta game's components (the tutorial, rewards, shop) known to scene files and templates.
void RegisterMetaComponents();
