#pragma once
// Makes every game component known to templates and scene files by its type name.
void RegisterGameComponents();
