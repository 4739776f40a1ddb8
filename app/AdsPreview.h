#pragma once
// The house-ads preview scene ("--scene AdsPreview"): the ads, the exit dialog and the toasts one
// after another, as a player meets them, for looking at them and taking their screenshots.
//   0.7 s  the banner;  1 s  a rewarded video (granted at 6 s: the shop's toast);  7 s  it closes;
//   8 s  an interstitial;  12.5 s  it closes;  13 s  the exit dialog.
void RegisterAdsPreview();
