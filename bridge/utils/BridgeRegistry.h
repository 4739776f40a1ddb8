#pragma once
// Registers the bridge's scene components and leads the game's toast call point to the platform's
// toast.
void RegisterBridgeComponents();
