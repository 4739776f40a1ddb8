// Test double of the native SDK's banner positions.
package com.korvane.sdkproxy;

public enum AdPosition {
    TOP, BOTTOM, TOPLEFT, TOPRIGHT, BOTTOMLEFT, BOTTOMRIGHT, CENTER
}
