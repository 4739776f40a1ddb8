#pragma once
// The result dialogs' components, by the names templates use.
void RegisterResultsComponents();
