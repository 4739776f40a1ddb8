/*
 * Ties the two result dialog classes to the strings the component registry knows them by.
 */
#include "meta/results/ResultsRegistry.h"

#include "engine/Resources.h"
#include "meta/results/UILosePopup.h"
#include "meta/results/UIWinPopup.h"

void RegisterResultsComponents() {
    using engine::ComponentRegistry::Register;
    Register<UIWinPopup>("UIWinPopup");
    Register<UILosePopup>("UILosePopup");
}
