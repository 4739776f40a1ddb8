#pragma once
// Makes the shared dialog, transition, audio and layout components known to scene files.
void RegisterUiComponents();
