#pragma once
// Coin changes made by the reward and shop dialogs: written to the save file at once and kept
// inside the int range, so a huge balance never wraps round to a debt.
namespace Coins {

// The saved balance; 0 without progress data.
int Balance();
// `balance` + `amount`, kept from 0 to the int range.
int Plus(int balance, int amount);
// Adds `amount` (takes it when negative, never below 0) and saves at once; the new balance.
int Add(int amount);
// Refreshes the map's coin label when the map is shown.
void RefreshMapLabel();

}  // namespace Coins
