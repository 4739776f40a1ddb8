#pragma once
// The demo scene shown until the real scenes exist: sprites moving with several easings, a
// routine-driven sequence, a Chinese label and a button that plays a sound.
void RegisterDemo();
